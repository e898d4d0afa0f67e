// The background clipboard holder against a real X server, read with xclip as a user's paste
// would read it.
#include "platform/qt/clipboard_server.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/raster/png_writer.h"
#include "private_xvfb.h"

namespace quorvels {
namespace {

using quorvels::testing::PrivateXvfb;
using quorvels::testing::WaitForExit;
using std::chrono::seconds;

enum ExitCode { kTakenOver = 10, kDisplayGone = 11, kNotOwner = 12, kError = 13 };

// Random pixels do not compress, so the PNG is about as large as the pixels.
Image Noise(int32_t width, int32_t height, uint32_t seed) {
  std::mt19937 random(seed);
  Image image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) image.at(x, y) = random() & 0xFFFFFF;
  }
  return image;
}

std::string AsText(const std::vector<uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class ClipboardServerTest : public ::testing::Test {
 protected:
  // Starts a server in a child process and returns once it owns the clipboard.
  void StartServer(const std::vector<uint8_t>& png, std::size_t chunk_limit = 0) {
    std::array<int, 2> ready{};
    ASSERT_EQ(pipe(ready.data()), 0);
    server_ = fork();
    ASSERT_GE(server_, 0);
    if (server_ == 0) {
      close(ready[0]);
      int code = kError;
      try {
        ClipboardServer server(ClipboardPicture(png), xvfb_.display().c_str(), chunk_limit);
        if (!server.Own()) _exit(kNotOwner);
        (void)!write(ready[1], "R", 1);
        code = server.Serve() == ClipboardServer::End::kTakenOver ? kTakenOver : kDisplayGone;
      } catch (...) {
      }
      _exit(code);
    }
    close(ready[1]);
    char byte = 0;
    pollfd p{ready[0], POLLIN, 0};
    const bool owned = poll(&p, 1, 10000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    ASSERT_TRUE(owned) << "the server did not report owning the clipboard";
  }

  // The server's exit code once it has ended, or -1 if it still runs after the timeout.
  int ServerExit(std::chrono::milliseconds timeout) {
    const std::optional<int> status = WaitForExit(server_, timeout);
    if (!status) return -1;
    server_ = -1;
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -2;
  }

  std::string Paste(const std::string& target) {
    return xvfb_.Run("xclip -selection clipboard -t " + target + " -o").out;
  }

  void TearDown() override {
    if (server_ > 0) {
      kill(server_, SIGKILL);
      waitpid(server_, nullptr, 0);
    }
  }

  PrivateXvfb xvfb_;
  pid_t server_ = -1;
};

TEST_F(ClipboardServerTest, PastesThePictureAsPngAndBmpWholeOrInIncrements) {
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
      ASSERT_EQ(png.size() > probe.ChunkLimit(), c.incremental) << png.size();
    }
    const std::string targets = Paste("TARGETS");
    for (const char* t : {"TARGETS", "TIMESTAMP", "image/png", "image/bmp"}) {
      EXPECT_NE(targets.find(t), std::string::npos) << t << " missing from " << targets;
    }
    EXPECT_TRUE(Paste("image/png") == AsText(png));
    EXPECT_TRUE(Paste("image/bmp") == AsText(EncodeBmp(c.image)));
    // Take it back so the next case's server starts from an empty clipboard.
    xvfb_.Run("sh -c 'echo x | xclip -selection clipboard -i >/dev/null 2>&1'");
    EXPECT_EQ(ServerExit(seconds(5)), kTakenOver);
  }
}

TEST_F(ClipboardServerTest, RefusesOtherTargetsAndKeepsServing) {
  const std::vector<uint8_t> png = EncodePng(Noise(5, 5, 4));
  StartServer(png);
  EXPECT_NE(xvfb_.Run("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null").status, 0);
  EXPECT_EQ(ServerExit(std::chrono::milliseconds(200)), -1) << "still running";
  EXPECT_TRUE(Paste("image/png") == AsText(png));
}

TEST_F(ClipboardServerTest, EndsWhenAnotherClientTakesTheClipboard) {
  StartServer(EncodePng(Noise(5, 5, 5)));
  EXPECT_EQ(ServerExit(std::chrono::milliseconds(300)), -1) << "it holds the clipboard meanwhile";
  xvfb_.Run("sh -c 'echo hi | xclip -selection clipboard -i >/dev/null 2>&1'");
  EXPECT_EQ(ServerExit(seconds(5)), kTakenOver);
  EXPECT_EQ(xvfb_.Run("xclip -selection clipboard -o").out, "hi\n");
}

TEST_F(ClipboardServerTest, EndsWhenTheDisplayGoesAway) {
  StartServer(EncodePng(Noise(5, 5, 6)));
  xvfb_.Stop();
  EXPECT_EQ(ServerExit(seconds(5)), kDisplayGone);
}

TEST(ClipboardServer, NoDisplayIsAnError) {
  EXPECT_THROW(ClipboardServer(ClipboardPicture({}), ":4095"), ClipboardServerError);
}

}  // namespace
}  // namespace quorvels
