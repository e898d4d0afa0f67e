#pragma once
// Puts our raster images into X windows with as little between the image and the window as
// the server allows: the image's pixels live in an X shared-memory segment (MIT-SHM), so a
// present is one request that names a box of it and the server copies that box to the screen;
// nothing else holds the picture. Where the server cannot share our memory (a remote display,
// no MIT-SHM) the pixels are sent in the requests instead. The toolkit's back buffer is never
// involved.
#include <xcb/xcb.h>

#include <cstdint>
#include <map>
#include <memory>

#include "platform/raster/image.h"
#include "platform/raster/pixel_store.h"

namespace quorvels::qt {

class ShmSegment;

// The segments alive on a connection, by id: a completion event names its segment.
struct ShmBook {
  xcb_connection_t* connection = nullptr;
  std::map<uint32_t, ShmSegment*> segments;  // by xcb_shm_seg_t
};

class ShmSurface {
 public:
  // What one more put costs the server, in pixels copied: a request's own work (about half a
  // microsecond) against a pixel's (about a nanosecond), measured on Xvfb with MIT-SHM.
  static constexpr int64_t kPutCost = 1024;

  explicit ShmSurface(xcb_connection_t* connection);
  ~ShmSurface();
  ShmSurface(const ShmSurface&) = delete;
  ShmSurface& operator=(const ShmSurface&) = delete;

  // Whether this window takes our pixels as they are: the screen's depth, 24-bit true colour
  // in 32-bit pixels, red in bits 16 to 23, least significant byte first.
  bool Fits(xcb_window_t window);
  bool SharesMemory() const { return shm_; }

  // Segments for width x height pixels that the server reads from (a chain, SwapPixels: a
  // segment is written only once the server has finished its puts from it); null when it
  // cannot share our memory (the image then lives on the heap and is sent).
  std::unique_ptr<PixelStore> NewStore(int32_t width, int32_t height);
  // Takes a completion event of one of our puts; false for any other event.
  bool OnEvent(const xcb_generic_event_t& event);

  // Puts the region of the image into the window at the same place; parts of the region
  // outside the image are painted black. The `last` put of a present asks for its completion,
  // which gives the segment back. Returns the sequence number of its first request: an
  // Expose the server made before that one is covered by this put.
  uint32_t Put(xcb_window_t window, const Image& image, const PixelRect& region, bool last);
  // Paints the area of the window in one colour, which the server does without reading any
  // of our memory. Returns the request's sequence number.
  uint32_t Fill(xcb_window_t window, const PixelRect& area, Pixel color);
  // Sends what was put, so that it shows now.
  void Flush();

 private:
  uint32_t SendPixels(xcb_window_t window, const Image& image, const PixelRect& area);

  xcb_connection_t* connection_;
  std::shared_ptr<ShmBook> book_;
  uint8_t completion_type_ = 0;  // the completion event's type; 0 without MIT-SHM
  xcb_window_t root_ = 0;
  uint8_t depth_ = 0;
  bool pixels_fit_ = false;  // the screen's format is our 0x00RRGGBB
  bool shm_ = false;
  bool shm_fd_ = false;  // segments are passed as file descriptors (MIT-SHM 1.2)
  xcb_gcontext_t gc_ = 0;
  xcb_gcontext_t fill_gc_ = 0;  // its foreground the colour of the last Fill
  Pixel fill_color_ = 0;
};

}  // namespace quorvels::qt
