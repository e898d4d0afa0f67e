#include "platform/qt/shm_surface.h"

#include <sys/ipc.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <unistd.h>
#include <xcb/shm.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

#include "platform/posix/shared_memory_file.h"
#include "platform/raster/swap_pixels.h"

namespace quorvels::qt {

// Memory that the X server reads our picture from. The server keeps its own mapping until the
// segment is detached, so requests still queued on it stay valid after we let go. A put that
// asks for its completion holds the segment until the completion event comes: the server
// copies in order, so the last put's completion tells of all the puts before it.
class ShmSegment : public SwapBuffer {
 public:
  ShmSegment(std::shared_ptr<ShmBook> book, xcb_shm_seg_t segment, void* memory, std::size_t bytes,
             bool mapped)
      : book_(std::move(book)), segment_(segment), memory_(memory), bytes_(bytes), mapped_(mapped) {
    book_->segments[segment_] = this;
  }
  ~ShmSegment() override {
    book_->segments.erase(segment_);
    xcb_shm_detach(book_->connection, segment_);
    xcb_flush(book_->connection);
    if (mapped_) {
      munmap(memory_, bytes_);
    } else {
      shmdt(memory_);
    }
  }
  ShmSegment(const ShmSegment&) = delete;
  ShmSegment& operator=(const ShmSegment&) = delete;

  Pixel* Memory() override { return static_cast<Pixel*>(memory_); }
  xcb_shm_seg_t segment() const { return segment_; }

  // A put that tells of its completion went out.
  void Awaiting() {
    ++awaiting_;
    Hold();
  }
  void Completed() {
    if (awaiting_ > 0 && --awaiting_ == 0) Release();
  }

 private:
  std::shared_ptr<ShmBook> book_;
  xcb_shm_seg_t segment_;
  void* memory_;
  std::size_t bytes_;
  bool mapped_;  // mmap of a memory file; otherwise a System V segment
  int awaiting_ = 0;
};

namespace {

constexpr uint8_t kPixelDepth = 24;
constexpr uint8_t kPixelBits = 32;
constexpr std::size_t kPutImageHeader = 24;  // bytes of a PutImage request before its data

bool Succeeded(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  xcb_generic_error_t* error = xcb_request_check(c, cookie);
  if (error == nullptr) return true;
  std::free(error);
  return false;
}

// Shared memory needs a server on this machine: over TCP the server would attach another
// segment of the same number, or the descriptor could not be passed at all.
bool LocalServer(xcb_connection_t* c) {
  sockaddr_storage address{};
  socklen_t length = sizeof(address);
  if (getsockname(xcb_get_file_descriptor(c), reinterpret_cast<sockaddr*>(&address), &length) !=
      0) {
    return false;
  }
  return address.ss_family == AF_UNIX;
}

std::shared_ptr<ShmSegment> FileSegment(const std::shared_ptr<ShmBook>& book, std::size_t bytes) {
  xcb_connection_t* c = book->connection;
  const auto [fd, memory] = posix::NewSharedMemoryFile(bytes);
  if (fd < 0) return nullptr;
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  // The request takes the descriptor along and closes it; the mapping stays.
  if (!Succeeded(c, xcb_shm_attach_fd_checked(c, segment, fd, /*read_only=*/1))) {
    munmap(memory, bytes);
    return nullptr;
  }
  return std::make_shared<ShmSegment>(book, segment, memory, bytes, /*mapped=*/true);
}

std::shared_ptr<ShmSegment> SystemVSegment(const std::shared_ptr<ShmBook>& book,
                                           std::size_t bytes) {
  xcb_connection_t* c = book->connection;
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return nullptr;
  void* memory = shmat(id, nullptr, 0);
  if (reinterpret_cast<intptr_t>(memory) == -1) {  // shmat's failure
    shmctl(id, IPC_RMID, nullptr);
    return nullptr;
  }
  const xcb_shm_seg_t segment = xcb_generate_id(c);
  const bool attached =
      Succeeded(c, xcb_shm_attach_checked(c, segment, static_cast<uint32_t>(id), 1));
  // Both sides are attached (or the server failed): the segment goes when both let go.
  shmctl(id, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(memory);
    return nullptr;
  }
  return std::make_shared<ShmSegment>(book, segment, memory, bytes, /*mapped=*/false);
}

std::shared_ptr<ShmSegment> NewSegment(const std::shared_ptr<ShmBook>& book, bool fd_passing,
                                       std::size_t bytes) {
  std::shared_ptr<ShmSegment> made;
  if (fd_passing) made = FileSegment(book, bytes);
  if (made == nullptr) made = SystemVSegment(book, bytes);
  return made;
}

// A chain's further segments, and the wait for the server: a round trip, after which every put
// sent before it is done (the completions it made are still on their way to the toolkit).
class SegmentServer : public SwapPixels::Server {
 public:
  SegmentServer(std::shared_ptr<ShmBook> book, bool fd_passing, std::size_t bytes)
      : book_(std::move(book)), fd_passing_(fd_passing), bytes_(bytes) {}
  std::shared_ptr<SwapBuffer> NewBuffer() override {
    return NewSegment(book_, fd_passing_, bytes_);
  }
  bool AwaitReleases(int /*timeout_ms*/) override {
    xcb_connection_t* c = book_->connection;
    xcb_get_input_focus_reply_t* reply =
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (reply == nullptr) return false;
    std::free(reply);
    for (const auto& [id, segment] : book_->segments) segment->Release();
    return true;
  }
  bool AnswersAtOnce() const override { return true; }

 private:
  std::shared_ptr<ShmBook> book_;
  bool fd_passing_;
  std::size_t bytes_;
};

ShmSegment* CurrentSegment(const Image& image) {
  const auto* chain = dynamic_cast<const SwapPixels*>(image.Store());
  return chain != nullptr ? static_cast<ShmSegment*>(chain->Current().get()) : nullptr;
}

}  // namespace

ShmSurface::ShmSurface(xcb_connection_t* connection)
    : connection_(connection), book_(std::make_shared<ShmBook>()) {
  book_->connection = connection_;
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  if (setup == nullptr) return;  // no X server: the toolkit paints every window
  const xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
  root_ = screen->root;
  depth_ = screen->root_depth;
  bool pixmap_fits = false;
  for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
    if (f.data->depth == kPixelDepth) pixmap_fits = f.data->bits_per_pixel == kPixelBits;
  }
  bool visual_fits = false;
  for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem > 0; xcb_depth_next(&d)) {
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem > 0; xcb_visualtype_next(&v)) {
      if (v.data->visual_id != screen->root_visual) continue;
      visual_fits = v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                    v.data->red_mask == 0xFF0000u && v.data->green_mask == 0x00FF00u &&
                    v.data->blue_mask == 0x0000FFu;
    }
  }
  pixels_fit_ = depth_ == kPixelDepth && pixmap_fits && visual_fits &&
                setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
  if (!pixels_fit_) return;

  gc_ = xcb_generate_id(connection_);
  const uint32_t values[] = {0 /* foreground: black */, 0 /* no graphics exposures */};
  xcb_create_gc(connection_, gc_, root_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, values);
  fill_gc_ = xcb_generate_id(connection_);
  xcb_create_gc(connection_, fill_gc_, root_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES,
                values);

  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_, &xcb_shm_id);
  if (extension == nullptr || extension->present == 0 || !LocalServer(connection_)) return;
  xcb_shm_query_version_reply_t* version =
      xcb_shm_query_version_reply(connection_, xcb_shm_query_version(connection_), nullptr);
  if (version == nullptr) return;
  shm_ = true;
  completion_type_ = static_cast<uint8_t>(extension->first_event + XCB_SHM_COMPLETION);
  shm_fd_ =
      version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 2);
  std::free(version);
}

ShmSurface::~ShmSurface() {
  if (gc_ != 0) xcb_free_gc(connection_, gc_);
  if (fill_gc_ != 0) xcb_free_gc(connection_, fill_gc_);
}

bool ShmSurface::Fits(xcb_window_t window) {
  if (!pixels_fit_) return false;
  xcb_get_geometry_reply_t* geometry =
      xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
  if (geometry == nullptr) return false;
  const bool fits = geometry->depth == depth_;
  std::free(geometry);
  return fits;
}

std::unique_ptr<PixelStore> ShmSurface::NewStore(int32_t width, int32_t height) {
  if (!shm_ || width <= 0 || height <= 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(width) * height * sizeof(Pixel);
  std::shared_ptr<ShmSegment> first = NewSegment(book_, shm_fd_, bytes);
  if (first == nullptr) {
    shm_ = false;  // this server will not share: send from now on
    return nullptr;
  }
  return std::make_unique<SwapPixels>(width, height, std::move(first),
                                      std::make_unique<SegmentServer>(book_, shm_fd_, bytes));
}

bool ShmSurface::OnEvent(const xcb_generic_event_t& event) {
  if (completion_type_ == 0 || (event.response_type & 0x7F) != completion_type_) return false;
  const auto& done = reinterpret_cast<const xcb_shm_completion_event_t&>(event);
  // The toolkit may put from segments of its own: those events are its.
  const auto it = book_->segments.find(done.shmseg);
  if (it == book_->segments.end()) return false;
  it->second->Completed();
  return true;
}

uint32_t ShmSurface::Put(xcb_window_t window, const Image& image, const PixelRect& region,
                         bool last) {
  const PixelRect area = region.Intersect(image.Bounds());
  // A window larger than its image for a moment: the rest is black. Kept off the heap: a
  // present puts dozens of parts.
  std::array<PixelRect, 4> black{};
  if (area.Empty()) {
    black[0] = region;
  } else {
    black = {{{region.left, region.top, region.right, area.top},
              {region.left, area.bottom, region.right, region.bottom},
              {region.left, area.top, area.left, area.bottom},
              {area.right, area.top, region.right, area.bottom}}};
  }
  std::optional<uint32_t> first;
  if (!area.Empty()) {
    if (ShmSegment* shared = CurrentSegment(image)) {
      first =
          xcb_shm_put_image(connection_, window, gc_, static_cast<uint16_t>(image.width()),
                            static_cast<uint16_t>(image.height()), static_cast<uint16_t>(area.left),
                            static_cast<uint16_t>(area.top), static_cast<uint16_t>(area.Width()),
                            static_cast<uint16_t>(area.Height()), static_cast<int16_t>(area.left),
                            static_cast<int16_t>(area.top), depth_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                            /*send_event=*/last ? 1 : 0, shared->segment(), 0)
              .sequence;
      // The segment is the server's from here until the completion of the present's last put.
      if (last) {
        shared->Awaiting();
      } else {
        shared->Hold();
      }
    } else {
      first = SendPixels(window, image, area);
    }
  }
  for (const PixelRect& part : black) {
    if (part.Empty()) continue;
    const xcb_rectangle_t r{static_cast<int16_t>(part.left), static_cast<int16_t>(part.top),
                            static_cast<uint16_t>(part.Width()),
                            static_cast<uint16_t>(part.Height())};
    const uint32_t sequence = xcb_poly_fill_rectangle(connection_, window, gc_, 1, &r).sequence;
    if (!first) first = sequence;
  }
  return first.value_or(0);
}

uint32_t ShmSurface::Fill(xcb_window_t window, const PixelRect& area, Pixel color) {
  // Our pixels are the screen's (Fits), so a colour is its own pixel value.
  if (color != fill_color_) {
    const uint32_t foreground = color;
    xcb_change_gc(connection_, fill_gc_, XCB_GC_FOREGROUND, &foreground);
    fill_color_ = color;
  }
  const xcb_rectangle_t r{static_cast<int16_t>(area.left), static_cast<int16_t>(area.top),
                          static_cast<uint16_t>(area.Width()),
                          static_cast<uint16_t>(area.Height())};
  return xcb_poly_fill_rectangle(connection_, window, fill_gc_, 1, &r).sequence;
}

void ShmSurface::Flush() { xcb_flush(connection_); }

uint32_t ShmSurface::SendPixels(xcb_window_t window, const Image& image, const PixelRect& area) {
  const std::size_t row_bytes = static_cast<std::size_t>(area.Width()) * sizeof(Pixel);
  const std::size_t max_bytes =
      static_cast<std::size_t>(xcb_get_maximum_request_length(connection_)) * 4 - kPutImageHeader;
  // As many whole rows as a request holds, and not more than a few MiB in flight at once.
  const auto rows_per_request = static_cast<int32_t>(
      std::clamp<std::size_t>(std::min(max_bytes, std::size_t{4} << 20) / row_bytes, 1,
                              static_cast<std::size_t>(area.Height())));
  std::vector<Pixel> rows(static_cast<std::size_t>(area.Width()) * rows_per_request);
  std::optional<uint32_t> first;
  for (int32_t top = area.top; top < area.bottom; top += rows_per_request) {
    const int32_t count = std::min(rows_per_request, area.bottom - top);
    for (int32_t y = 0; y < count; ++y) {
      const Pixel* from = image.Row(top + y) + area.left;
      std::copy(from, from + area.Width(),
                rows.begin() + static_cast<std::ptrdiff_t>(y) * area.Width());
    }
    const uint32_t sequence =
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_,
                      static_cast<uint16_t>(area.Width()), static_cast<uint16_t>(count),
                      static_cast<int16_t>(area.left), static_cast<int16_t>(top), 0, depth_,
                      static_cast<uint32_t>(row_bytes * count),
                      reinterpret_cast<const uint8_t*>(rows.data()))
            .sequence;
    if (!first) first = sequence;
  }
  return first.value_or(0);
}

}  // namespace quorvels::qt
