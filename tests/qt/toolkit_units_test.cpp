// The program's device pixels against the toolkit's units on a scaled Wayland output: a size
// must come back as it went, wherever the window sits, or the dialog loses a unit each time
// it places itself from its own client size.
#include "platform/qt/toolkit_units.h"

#include <gtest/gtest.h>

namespace quorvels::qt {
namespace {

TEST(ToolkitUnits, APlaceKeepsItsSizeWhereverItSits) {
  struct Case {
    PixelRect pixels;
    double ratio = 1.0;
    QRect units;
  };
  const Case cases[] = {
      {{8, 8, 738, 866}, 1.0, {8, 8, 730, 858}},
      {{8, 8, 738, 866}, 2.0, {4, 4, 365, 429}},
      // Odd edges: each edge rounded alone would make this 364 wide.
      {{11, 29, 741, 887}, 2.0, {6, 14, 365, 429}},
      {{15, 15, 1110, 1302}, 3.0, {5, 5, 365, 429}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToToolkit(c.pixels, c.ratio), c.units) << c.ratio << " " << c.pixels.left;
  }
}

TEST(ToolkitUnits, ARepaintCoversEveryPixelOfItsRegion) {
  EXPECT_EQ(CoveringToolkit({3, 5, 8, 9}, 2.0), QRect(1, 2, 3, 3));
  EXPECT_EQ(CoveringToolkit({3, 5, 8, 9}, 1.0), QRect(3, 5, 5, 4));
  EXPECT_EQ(CoveringToolkit({0, 0, 1, 1}, 3.0), QRect(0, 0, 1, 1));
}

TEST(ToolkitUnits, SizesGoBackAsDevicePixels) {
  EXPECT_EQ(FromToolkit(365, 2.0), 730);
  EXPECT_EQ(FromToolkit(24, 1.0), 24);
  EXPECT_EQ(FromToolkit(14, 3.0), 42);
  EXPECT_EQ(ToToolkit(730, 2.0), 365);
}

}  // namespace
}  // namespace quorvels::qt
