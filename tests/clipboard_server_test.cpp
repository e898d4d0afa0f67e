// The background clipboard holder against a real X server, read with xclip as a user's paste
// would read it.
#include "platform/qt/clipboard_server.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "platform/raster/png_writer.h"
#include "private_xvfb.h"

namespace quorvels {
namespace {

using quorvels::testing::PrivateXvfb;
using quorvels::testing::WaitForExit;
using std::chrono::seconds;

// The child's only way to tell the test how its server ended. ServerExit adds -1 and -2, which no
// exit status can equal.
enum ExitCode { kTakenOver = 10, kDisplayGone = 11, kNotOwner = 12, kError = 13 };

// Random pixels do not compress, so the PNG is about as large as the pixels.
Image Noise(int32_t width, int32_t height, uint32_t seed) {
  // The seed alone decides the picture, so the test can compare what is pasted with what it
  // encoded in its own process.
  std::mt19937 random(seed);
  Image image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) image.at(x, y) = random() & 0xFFFFFF;
  }
  return image;
}

// Pasted output arrives as a string; the iterator pair keeps zero bytes, which a C string would
// cut at.
std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

// Each test runs against its own X server and at most one forked clipboard server at a time.
// server_ holds the child's pid until its exit has been collected, and -1 otherwise.
class ClipboardServerTest : public ::testing::Test {
 protected:
  // Starts a server in a child process and returns once it owns the clipboard.
  void StartServer(const std::vector<uint8_t>& png, std::size_t chunk_limit = 0) {
    // Carries one byte from child to parent once the child owns the clipboard. It must exist
    // before the fork so that both sides share it.
    std::array<int, 2> ready{};
    ASSERT_EQ(pipe(ready.data()), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(ready[0]);
      // Stays kError if the constructor, Own or Serve throws.
      int code = kError;
      try {
        ClipboardServer server(ClipboardPicture(png), xvfb_.display().c_str(), chunk_limit);
        if (!server.Own()) _exit(kNotOwner);
        (void)!write(ready[1], "R", 1);
        code = server.Serve() == ClipboardServer::End::kTakenOver ? kTakenOver : kDisplayGone;
      } catch (...) {
      }
      // _exit skips destructors and exit handlers, so the child neither tears down its copy of the
      // fixture, with the X server in it, nor runs on into the remaining tests.
      _exit(code);
    }
    // With the parent's copy of the write end closed, a child that dies early gives end of file
    // here instead of a silent wait.
    close(ready[1]);
    char byte = 0;
    pollfd p{ready[0], POLLIN, 0};
    // poll also wakes on end of file; only a read of exactly one byte means the clipboard is
    // owned.
    const bool owned = poll(&p, 1, 10000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    ASSERT_TRUE(owned) << "the server did not report owning the clipboard";
  }

  // The server's exit code once it has ended, or -1 if it still runs after the timeout.
  int ServerExit(std::chrono::milliseconds timeout) {
    const std::optional<int> status = WaitForExit(server_, timeout);
    if (!status) return -1;
    // The pid is free for reuse from here on, so TearDown must not signal it.
    server_ = -1;
    // -2 stands for an end by a signal, which has no exit code.
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -2;
  }

  std::string Paste(const std::string& target) {
    // The target goes into the command line as it is, so pass names without spaces or quotes.
    return xvfb_.Run("xclip -selection clipboard -t " + target + " -o").out;
  }

  void TearDown() override {
    // The test for a positive pid matters: kill with -1 would signal every process this user may
    // signal.
    if (server_ > 0) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
    }
  }

  PrivateXvfb xvfb_;
  pid_t server_ = -1;
};

TEST_F(ClipboardServerTest, PastesThePictureAsPngAndBmpWholeOrInIncrements) {
  // incremental states whether the PNG must exceed the server's chunk limit. The third case has 60
  // * 40 * 3 = 7200 bytes of colour against a limit of 1000, so it takes several chunks; the first
  // has only 192 bytes of colour.
  struct Case {
    const char* name = "";
    Image image;
    std::size_t chunk_limit = 0;
    bool incremental = false;
  } cases[] = {
      {"small, one property", Noise(8, 8, 1), 0, false},
      {"beyond one request", Noise(400, 300, 2), 0, true},
      {"many small chunks", Noise(60, 40, 3), 1000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> png = EncodePng(c.image);
    StartServer(png, c.chunk_limit);
    {
      // The case must exercise the path it names.
      ClipboardServer probe(ClipboardPicture({}), xvfb_.display().c_str(), c.chunk_limit);
      // The probe never calls Own, so it leaves the clipboard with the child; it only tells the
      // limit in force for the same display and chunk_limit.
      ASSERT_EQ(png.size() > probe.ChunkLimit(), c.incremental) << png.size();
    }
    const std::string targets = Paste("TARGETS");
    for (const char* t : {"TARGETS", "TIMESTAMP", "image/png", "image/bmp"}) {
      EXPECT_NE(targets.find(t), std::string::npos) << t << " missing from " << targets;
    }
    // Compared inside EXPECT_TRUE so that a mismatch does not print the whole picture.
    EXPECT_TRUE(Paste("image/png") == AsText(png));
    EXPECT_TRUE(Paste("image/bmp") == AsText(EncodeBmp(c.image)));
    // Take it back so the next case's server starts from an empty clipboard.
    xvfb_.Run("sh -c 'echo x | xclip -selection clipboard -i >/dev/null 2>&1'");
    // This also collects the child before the next StartServer overwrites server_; TearDown knows
    // only the latest pid.
    EXPECT_EQ(ServerExit(seconds(20)), kTakenOver);
  }
}

TEST_F(ClipboardServerTest, RefusesOtherTargetsAndKeepsServing) {
  const std::vector<uint8_t> png = EncodePng(Noise(5, 5, 4));
  StartServer(png);
  EXPECT_NE(xvfb_.Run("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null").status, 0);
  // -1 is the passing result: a server that quit over the refused target would give its exit code
  // within the wait.
  EXPECT_EQ(ServerExit(std::chrono::milliseconds(200)), -1) << "still running";
  EXPECT_TRUE(Paste("image/png") == AsText(png));
}

TEST_F(ClipboardServerTest, EndsWhenAnotherClientTakesTheClipboard) {
  StartServer(EncodePng(Noise(5, 5, 5)));
  EXPECT_EQ(ServerExit(std::chrono::milliseconds(300)), -1) << "it holds the clipboard meanwhile";
  xvfb_.Run("sh -c 'echo hi | xclip -selection clipboard -i >/dev/null 2>&1'");
  EXPECT_EQ(ServerExit(seconds(20)), kTakenOver);
  // The server has already exited, so this text can only come from the new owner; echo supplied
  // the newline.
  EXPECT_EQ(xvfb_.Run("xclip -selection clipboard -o").out, "hi\n");
}

TEST_F(ClipboardServerTest, EndsWhenTheDisplayGoesAway) {
  StartServer(EncodePng(Noise(5, 5, 6)));
  xvfb_.Stop();
  // An exception on the lost connection would give kError instead, so this also checks that Serve
  // returns normally.
  EXPECT_EQ(ServerExit(seconds(20)), kDisplayGone);
}

// A raw client of its own, for the requests xclip cannot make.
class RawClient {
 public:
  explicit RawClient(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    window_ = xcb_generate_id(connection_);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An input-only window needs depth 0 and no border. It is never mapped; it serves as the
    // requestor that notices and properties are addressed to.
    xcb_create_window(connection_, 0, window_, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    xcb_flush(connection_);
  }
  ~RawClient() { xcb_disconnect(connection_); }
  // A copy would disconnect the same connection a second time.
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  xcb_atom_t Atom(const char* name) {
    // The 0 asks the X server to create the atom if it is new, so None comes back only when the
    // request fails.
    const auto cookie = xcb_intern_atom(connection_, 0, std::strlen(name), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection_, cookie, nullptr), &std::free);
    return reply ? reply->atom : XCB_NONE;
  }
  xcb_window_t root() const { return root_; }
  xcb_window_t window() const { return window_; }

  xcb_window_t ClipboardOwner() {
    const auto cookie = xcb_get_selection_owner(connection_, Atom("CLIPBOARD"));
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection_, cookie, nullptr), &std::free);
    // None means either that nobody owns the clipboard or that the request failed.
    return reply ? reply->owner : XCB_NONE;
  }

  // What a SendEvent client can make look like the server's own notice.
  void SendForgedSelectionClear(xcb_window_t owner) {
    xcb_selection_clear_event_t clear{};
    clear.response_type = XCB_SELECTION_CLEAR;
    clear.owner = owner;
    clear.selection = Atom("CLIPBOARD");
    clear.time = XCB_CURRENT_TIME;
    // xcb_send_event reads a full 32 bytes, more than the clear event's struct fills; the rest
    // stays zero.
    std::array<char, 32> raw{};
    std::memcpy(raw.data(), &clear, sizeof clear);
    // With an empty event mask the event goes to the client that created the owner window. The X
    // server sets the top bit of the type on sent events, which tells this one from a real notice.
    xcb_send_event(connection_, 0, owner, XCB_EVENT_MASK_NO_EVENT, raw.data());
    xcb_flush(connection_);
  }

  void SetAtoms(xcb_window_t window, xcb_atom_t property, xcb_atom_t type,
                const std::vector<xcb_atom_t>& atoms) {
    // In format 32 the length counts atoms, not bytes.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, property, type, 32,
                        atoms.size(), atoms.data());
    xcb_flush(connection_);
  }

  // Asks for the clipboard in `target`; the property the owner's notice names (None on a
  // refusal), or nullopt when no notice came.
  std::optional<xcb_atom_t> Convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property,
                                    int timeout_ms = 20000) {
    xcb_convert_selection(connection_, requestor, Atom("CLIPBOARD"), target, property,
                          XCB_CURRENT_TIME);
    xcb_flush(connection_);
    pollfd p{xcb_get_file_descriptor(connection_), POLLIN, 0};
    // Counts rounds of up to 50 ms, not clock time: a timeout of 300 allows six rounds. Queued
    // events are drained before each poll, because xcb may already have read them off the socket.
    for (int waited = 0; waited < timeout_ms; waited += 50) {
      while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> owned(event, &std::free);
        // The owner's notice arrives through SendEvent with the top bit set, so the mask is needed
        // to recognise it. The first notice is taken as the answer, so make one request at a time.
        if ((event->response_type & 0x7F) == XCB_SELECTION_NOTIFY) {
          return reinterpret_cast<xcb_selection_notify_event_t*>(event)->property;
        }
      }
      poll(&p, 1, 50);
    }
    return std::nullopt;
  }

  // The property's raw bytes and type; type None when it does not exist.
  std::pair<xcb_atom_t, std::string> Property(xcb_window_t window, xcb_atom_t property) {
    // The property is read without deleting it. The length is in 4-byte units, so up to 4 MiB
    // comes back.
    const auto cookie =
        xcb_get_property(connection_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
    if (!reply) return {XCB_NONE, {}};
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return {reply->type, std::string(data, xcb_get_property_value_length(reply.get()))};
  }

 private:
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = 0;
  xcb_window_t window_ = 0;
};

TEST_F(ClipboardServerTest, AForgedSelectionClearDoesNotEndIt) {
  const std::vector<uint8_t> png = EncodePng(Noise(5, 5, 7));
  StartServer(png);
  RawClient client(xvfb_.display());
  const xcb_window_t owner = client.ClipboardOwner();
  ASSERT_NE(owner, static_cast<xcb_window_t>(XCB_NONE));
  client.SendForgedSelectionClear(owner);
  EXPECT_EQ(ServerExit(std::chrono::milliseconds(500)), -1) << "it must still hold the clipboard";
  // The X server's record of the owner does not change with a forged event; the paste below shows
  // that the server still answers as well.
  EXPECT_EQ(client.ClipboardOwner(), owner);
  EXPECT_TRUE(Paste("image/png") == AsText(png));
}

TEST_F(ClipboardServerTest, AnswersMultipleTargetByTarget) {
  // Keep the picture small: the raw client reads each property once and takes no part in an
  // incremental transfer.
  const Image image = Noise(6, 4, 8);
  const std::vector<uint8_t> png = EncodePng(image);
  StartServer(png);
  RawClient client(xvfb_.display());
  EXPECT_NE(Paste("TARGETS").find("MULTIPLE"), std::string::npos);

  const xcb_atom_t pairs_property = client.Atom("QUORVELS_TEST_PAIRS");
  const xcb_atom_t png_property = client.Atom("QUORVELS_TEST_PNG");
  const xcb_atom_t bmp_property = client.Atom("QUORVELS_TEST_BMP");
  const xcb_atom_t text_property = client.Atom("QUORVELS_TEST_TEXT");
  const xcb_atom_t multiple = client.Atom("MULTIPLE");
  const xcb_atom_t atom_pair = client.Atom("ATOM_PAIR");
  // Targets and properties alternate, so the odd indexes hold the properties. Two of the four
  // pairs are ones the server must refuse.
  client.SetAtoms(
      client.window(), pairs_property, atom_pair,
      {client.Atom("image/png"), png_property, client.Atom("UTF8_STRING"), text_property,
       client.Atom("image/bmp"), bmp_property, multiple, pairs_property});
  // Refused pairs do not fail the request as a whole: the notice still names the pairs property,
  // and each refusal is marked inside the list.
  ASSERT_EQ(client.Convert(client.window(), multiple, pairs_property), pairs_property);

  const auto [pairs_type, pairs_bytes] = client.Property(client.window(), pairs_property);
  ASSERT_EQ(pairs_type, atom_pair);
  // Four bytes per atom: the eight atoms sent come back as 32 bytes.
  std::vector<xcb_atom_t> pairs(pairs_bytes.size() / 4);
  std::memcpy(pairs.data(), pairs_bytes.data(), pairs.size() * 4);
  ASSERT_EQ(pairs.size(), 8u);
  EXPECT_EQ(pairs[1], png_property);
  EXPECT_EQ(pairs[3], static_cast<xcb_atom_t>(XCB_NONE)) << "text is not offered";
  EXPECT_EQ(pairs[5], bmp_property);
  EXPECT_EQ(pairs[7], static_cast<xcb_atom_t>(XCB_NONE)) << "a nested MULTIPLE is refused";
  EXPECT_TRUE(client.Property(client.window(), png_property).second == AsText(png));
  EXPECT_TRUE(client.Property(client.window(), bmp_property).second == AsText(EncodeBmp(image)));
  // A refused target must leave its property unwritten, not merely be marked None in the list.
  EXPECT_EQ(client.Property(client.window(), text_property).first,
            static_cast<xcb_atom_t>(XCB_NONE));

  // MULTIPLE without a property has no pairs to read: refused, and the server goes on.
  EXPECT_EQ(client.Convert(client.window(), multiple, XCB_NONE), static_cast<xcb_atom_t>(XCB_NONE));
  EXPECT_TRUE(Paste("image/png") == AsText(png));
}

TEST_F(ClipboardServerTest, RefusesToWriteOnTheRootWindow) {
  StartServer(EncodePng(Noise(5, 5, 9)));
  RawClient client(xvfb_.display());
  const xcb_atom_t property = client.Atom("QUORVELS_TEST_ON_ROOT");
  // The notice goes to the root window, where nobody listens, so none comes back to us.
  EXPECT_EQ(client.Convert(client.root(), client.Atom("image/png"), property, 300), std::nullopt);
  // A request of our own after it, so the server has handled the one before.
  EXPECT_NE(Paste("TIMESTAMP"), "");
  // The missing notice alone would not prove a refusal; the absent property shows that nothing was
  // written.
  EXPECT_EQ(client.Property(client.root(), property).first, static_cast<xcb_atom_t>(XCB_NONE));
  EXPECT_EQ(ServerExit(std::chrono::milliseconds(200)), -1) << "still running";
}

TEST(ClipboardServer, NoDisplayIsAnError) {
  // The constructor itself must throw, before any call to Own. No fixture is needed, as no X
  // server or child takes part.
  EXPECT_THROW(ClipboardServer(ClipboardPicture({}), ":4095"), ClipboardServerError);
}

}  // namespace
}  // namespace quorvels
