// What the X server shows of a window after a presentation: read back from the server, pixel
// for pixel, as a person would see it.
#include "platform/qt/shm_surface.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "../private_xvfb.h"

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
    for (const PixelRect& part : shown.parts) surface_->Put(window_, image, part);
    surface_->Flush();
    image.TakeDirty();
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    return shown;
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

}  // namespace
}  // namespace quorvels::qt
