#include "platform/qt/dialog_frames.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace quorvels::qt {
namespace {

TEST(DialogFrames, TheClientAreaIsWhatTheFrameLeavesInsideTheOuterRectangle) {
  // openbox's frame of a fixed dialog: one pixel around, a 19-pixel caption.
  EXPECT_EQ(ClientInside({169, 210, 536, 660}, {1, 1, 20, 1}), (PixelRect{170, 230, 535, 659}));
  EXPECT_EQ(ClientInside({4, 4, 369, 433}, {}), (PixelRect{4, 4, 369, 433}));  // no manager
  // A frame wider than the rectangle leaves an empty client area, not a negative one.
  EXPECT_TRUE(ClientInside({0, 0, 10, 10}, {8, 8, 20, 1}).Empty());
  EXPECT_EQ(ClientInside({0, 0, 10, 10}, {8, 8, 20, 1}).Width(), 0);
}

TEST(DialogFrames, OnlyFourSaneCardinalsAreAFrame) {
  const std::array<uint32_t, 4> openbox{1, 1, 20, 1};
  EXPECT_EQ(FrameFromProperty(openbox.data(), 4), (FrameExtents{1, 1, 20, 1}));
  EXPECT_EQ(FrameFromProperty(openbox.data(), 3), std::nullopt);
  EXPECT_EQ(FrameFromProperty(nullptr, 4), std::nullopt);
  const std::array<uint32_t, 4> broken{1, 1, 0xFFFFFFFF, 1};
  EXPECT_EQ(FrameFromProperty(broken.data(), 4), std::nullopt);
}

}  // namespace
}  // namespace quorvels::qt
