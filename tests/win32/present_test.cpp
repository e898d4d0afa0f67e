// What the Windows backend sends to the device: only an image's changed strips, drawn here into
// a memory device context (GDI without a display), and the display's refresh rate.
#include "platform/win32/present.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/raster/image.h"
#include "platform/win32/screen_info.h"

namespace quorvels::win32 {
namespace {

constexpr Pixel kUntouched = 0x00FF0000;  // what the device held before the present
constexpr Pixel kPicture = 0x00123456;

// A 32-bit top-down DIB section selected into a memory DC, filled with kUntouched.
class MemoryDevice {
 public:
  MemoryDevice(int32_t width, int32_t height) : width_(width) {
    dc_ = CreateCompatibleDC(nullptr);
    const BITMAPINFO info = TopDownDib(width, height);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<Pixel*>(bits);
    old_ = SelectObject(dc_, bitmap_);
    std::fill(pixels_, pixels_ + static_cast<std::size_t>(width) * height, kUntouched);
  }
  ~MemoryDevice() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  MemoryDevice(const MemoryDevice&) = delete;
  MemoryDevice& operator=(const MemoryDevice&) = delete;

  bool Ready() const { return dc_ != nullptr && pixels_ != nullptr; }
  HDC dc() const { return dc_; }
  Pixel at(int32_t x, int32_t y) const {
    GdiFlush();
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
  }

 private:
  int32_t width_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  Pixel* pixels_ = nullptr;
};

TEST(PaintChangedTest, SendsTheChangedStripsNotTheirBox) {
  MemoryDevice device(64, 48);
  ASSERT_TRUE(device.Ready());
  Image image(64, 48, kPicture);
  image.TakeDirty();
  // Two changes in far-apart strips: their box is most of the image.
  image.MarkDirty({1, 1, 3, 3});
  image.MarkDirty({60, 40, 62, 42});
  PaintChanged(device.dc(), image, image.Dirty());
  EXPECT_EQ(device.at(1, 1), kPicture);
  EXPECT_EQ(device.at(2, 15), kPicture) << "the first change's strip";
  EXPECT_EQ(device.at(61, 41), kPicture);
  EXPECT_EQ(device.at(30, 20), kUntouched) << "the box between the strips was sent";
  EXPECT_EQ(device.at(1, 16), kUntouched);

  // A region that is not what changed (a repaint) goes whole.
  PaintChanged(device.dc(), image, {20, 10, 40, 30});
  EXPECT_EQ(device.at(30, 20), kPicture);
  EXPECT_EQ(device.at(19, 20), kUntouched);
}

TEST(RefreshRateTest, TheDisplaysRateOrSixtyWhenItGivesNone) {
  const struct {
    int vrefresh;
    double hz;
  } cases[] = {{0, 60}, {1, 60}, {-1, 60}, {59, 59}, {75, 75}, {144, 144}};
  for (const auto& c : cases) EXPECT_EQ(RefreshRateFrom(c.vrefresh), c.hz) << c.vrefresh;
  EXPECT_GT(PrimaryScreen().refresh_hz, 1.0);
}

}  // namespace
}  // namespace quorvels::win32
