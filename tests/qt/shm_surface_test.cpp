// What the X server shows of a window after a presentation: read back from the server, pixel
// for pixel, as a person would see it.
#include "platform/qt/shm_surface.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "../private_xvfb.h"
#include "platform/raster/swap_pixels.h"

namespace quorvels::qt {
namespace {

class ShmSurfaceTest : public ::testing::Test {
 protected:
  static constexpr int32_t kWidth = 120;
  static constexpr int32_t kHeight = 80;

  void SetUp() override {
    connection_ = xcb_connect(xvfb_.display().c_str(), nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection_), 0);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    const uint32_t values[] = {0x999999 /* not a colour the test draws */, 1};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 5, 5, kWidth,
                      kHeight, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
    xcb_map_window(connection_, window_);
    surface_ = std::make_unique<ShmSurface>(connection_);
    ASSERT_TRUE(surface_->Fits(window_));
  }
  void TearDown() override {
    surface_.reset();
    xcb_disconnect(connection_);
  }

  // Presents what changed, as the window system does, and waits for the server to have done it.
  Image::Presentation Present(Image& image) {
    Image::Presentation shown = image.PresentationOf(image.Dirty(), ShmSurface::kPutCost);
    if (shown.fill) surface_->Fill(window_, image.Bounds(), *shown.fill);
    PresentOnly(image, shown);
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return shown;
  }
  void PresentOnly(Image& image, const Image::Presentation& shown) {
    if (auto* chain = dynamic_cast<SwapPixels*>(image.Store())) {
      chain->Presented(shown.fill ? std::vector<PixelRect>{image.Bounds()} : shown.parts);
    }
    for (std::size_t k = 0; k < shown.parts.size(); ++k) {
      surface_->Put(window_, image, shown.parts[k], k + 1 == shown.parts.size());
    }
    surface_->Flush();
    image.TakeDirty();
  }
  // Takes in events until the surface has taken a completion; false if none comes within
  // a generous limit.
  bool TakeCompletion() {
    for (int waits = 0; waits < 100;) {
      if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        const bool taken = surface_->OnEvent(*event);
        std::free(event);
        if (taken) return true;
        continue;
      }
      pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
      if (poll(&fd, 1, 100) == 0) ++waits;
    }
    return false;
  }

  // The window's pixels as the server holds them, against the image's.
  int32_t PixelsDifferingFrom(const Image& image) {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection_,
                            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, 0, 0,
                                          kWidth, kHeight, 0xFFFFFFFFu),
                            nullptr);
    if (reply == nullptr) return -1;
    const uint8_t* data = xcb_get_image_data(reply);
    int32_t differing = 0;
    for (int32_t y = 0; y < kHeight; ++y) {
      for (int32_t x = 0; x < kWidth; ++x) {
        uint32_t pixel = 0;
        std::memcpy(&pixel, data + (static_cast<std::size_t>(y) * kWidth + x) * 4, 4);
        if ((pixel & 0xFFFFFFu) != image.at(x, y)) ++differing;
      }
    }
    std::free(reply);
    return differing;
  }

  static void Draw(Image& image, int32_t y, int32_t x0, int32_t x1, Pixel color) {
    std::fill(image.Row(y) + x0, image.Row(y) + x1, color);
    image.MarkDirtySpan(y, x0, x1);
  }

  testing::PrivateXvfb xvfb_{"320x240x24"};
  xcb_connection_t* connection_ = nullptr;
  xcb_window_t window_ = 0;
  std::unique_ptr<ShmSurface> surface_;
};

TEST_F(ShmSurfaceTest, ClearsAndBandsShowAsTheImageHoldsThem) {
  Image image(kWidth, kHeight, 0x203040, surface_->NewStore(kWidth, kHeight));
  ASSERT_TRUE(surface_->SharesMemory()) << "Xvfb on this machine shares memory";
  EXPECT_EQ(Present(image).fill, std::optional<Pixel>(0x203040)) << "a fresh image is a fill";
  EXPECT_EQ(PixelsDifferingFrom(image), 0) << "the first picture";

  // A slanted band: its strips are put.
  image.MarkDirtyBounds({10, 0, 70, kHeight});
  for (int32_t y = 0; y < kHeight; ++y) Draw(image, y, 10 + y / 2, 30 + y / 2, 0xC08000);
  EXPECT_FALSE(Present(image).fill);
  EXPECT_EQ(PixelsDifferingFrom(image), 0) << "the band";

  // A clear in two colours one after another (the server keeps the fill colour between
  // requests), each with a band drawn on it before the present.
  for (const Pixel color : {Pixel{0x00FF7F}, Pixel{0x0A0B0C}}) {
    image.Fill(color);
    image.MarkDirtyBounds({0, 20, kWidth, 40});
    for (int32_t y = 20; y < 40; ++y) Draw(image, y, y, y + 7, color ^ 0xFFFFFFu);
    const Image::Presentation shown = Present(image);
    EXPECT_EQ(shown.fill, std::optional<Pixel>(color));
    EXPECT_FALSE(shown.parts.empty());
    EXPECT_EQ(PixelsDifferingFrom(image), 0) << "the clear to " << std::hex << color;
  }
}

// The server reads a segment until the completion of the last put from it: the segment is
// held until then, and a write meanwhile waits for the server rather than changing what it
// may still be copying.
TEST_F(ShmSurfaceTest, ASegmentIsHeldUntilItsLastPutCompletes) {
  Image image(kWidth, kHeight, 0x203040, surface_->NewStore(kWidth, kHeight));
  auto* chain = dynamic_cast<SwapPixels*>(image.Store());
  ASSERT_NE(chain, nullptr);
  Present(image);  // a fill: nothing is put
  const SwapBuffer* segment = chain->Current().get();
  for (int round = 0; round < 3; ++round) {
    image.MarkDirtyBounds({0, 0, kWidth, kHeight});
    for (int32_t y = 0; y < kHeight; ++y)
      Draw(image, y, y + round, y + round + 30, 0x112233u * (round + 1));
    PresentOnly(image, image.PresentationOf(image.Dirty(), ShmSurface::kPutCost));
    EXPECT_TRUE(segment->Held()) << "put, and its completion not taken in yet";
    EXPECT_TRUE(chain->Lent()) << "the image's next write asks for memory first";
    ASSERT_TRUE(TakeCompletion());
    EXPECT_FALSE(segment->Held()) << "the completion gives the segment back";
  }
  // Writes that come before the completion is taken in: the chain asks the server (a round
  // trip) and goes on in the same segment, so the picture is held once.
  for (int round = 0; round < 20; ++round) {
    image.MarkDirtyBounds({0, 10, kWidth, 50});
    for (int32_t y = 10; y < 50; ++y) Draw(image, y, round, round + y, 0x0F0F0Fu * (round % 7));
    PresentOnly(image, image.PresentationOf(image.Dirty(), ShmSurface::kPutCost));
  }
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  EXPECT_EQ(PixelsDifferingFrom(image), 0);
  EXPECT_EQ(chain->BufferCount(), 1u);
  EXPECT_EQ(chain->Current().get(), segment);
}

}  // namespace
}  // namespace quorvels::qt
