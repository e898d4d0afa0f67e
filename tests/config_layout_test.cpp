#include <gtest/gtest.h>

#include "config/cfg_layout.h"

namespace quorvels {
namespace {

TEST(FrameRects, AtFifteenTwipsPerPixel) {
  const auto frames = FrameRects(15.0, 15.0);
  EXPECT_EQ(frames[0], (PixelRect{204, 186, 361, 257}));  // Borders
  EXPECT_EQ(frames[1], (PixelRect{4, 134, 197, 425}));    // outer left frame
  EXPECT_EQ(frames[2], (PixelRect{12, 221, 189, 280}));   // Size
  EXPECT_EQ(frames[3], (PixelRect{12, 289, 189, 348}));   // Graininess
  EXPECT_EQ(frames[4], (PixelRect{12, 357, 189, 416}));   // Color Depth
}

// At 12 twips per pixel the halves round to even (2790 / 12 = 232.5 gives 232, 2010 / 12 =
// 167.5 gives 168), and the boxes step from the rounded top before them.
TEST(FrameRects, AtTwelveTwipsPerPixelRoundingCarriesOverTheBoxes) {
  const auto frames = FrameRects(12.2, 11.8);  // each taken as the whole number 12
  EXPECT_EQ(frames[0], (PixelRect{255, 232, 451, 321}));
  EXPECT_EQ(frames[1], (PixelRect{5, 168, 246, 531}));
  EXPECT_EQ(frames[2], (PixelRect{15, 276, 236, 350}));
  EXPECT_EQ(frames[3], (PixelRect{15, 361, 236, 435}));
  EXPECT_EQ(frames[4], (PixelRect{15, 446, 236, 520}));
}

struct PlacementCase {
  const char* what;
  PixelRect parent;
  ScreenInfo screen;
  TwipPoint expected;
};

// A 5475 x 6435 twip dialog, caption 18 pixels, 1024 x 768 screen (15360 x 11520 twips).
class PlaceOverTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(PlaceOverTest, CentresOverDisplayPropertiesAndStaysOnScreen) {
  const PlacementCase& c = GetParam();
  EXPECT_EQ(PlaceOver(c.parent, 18, c.screen, 5475, 6435), c.expected) << c.what;
}

constexpr ScreenInfo kScreen{1024, 768, 15.0, 15.0};

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceOverTest,
    ::testing::Values(
        // (15000 - 5475) / 2 = 4762.5 rounds to the even 4762; (200 + 18 + 35) x 15 = 3795.
        PlacementCase{"centred", {300, 200, 700, 600}, kScreen, {4762, 3795}},
        PlacementCase{"near the right edge", {900, 100, 1020, 500}, kScreen, {9885, 2295}},
        PlacementCase{"near the bottom edge", {100, 600, 500, 760}, kScreen, {1762, 5085}},
        PlacementCase{"near the left edge", {-200, 100, 100, 400}, kScreen, {0, 2295}},
        PlacementCase{"near the top edge", {300, -100, 700, 200}, kScreen, {4762, 0}},
        // The far-edge test comes after the zero test, so a dialog larger than the screen
        // ends at a negative position.
        PlacementCase{
            "larger than the screen", {0, 0, 320, 240}, {320, 240, 15.0, 15.0}, {-675, -2835}},
        // Fractional twips per pixel are used as they are: (1000 x 14.4 - 5475) / 2.
        PlacementCase{"fractional twips per pixel",
                      {300, 200, 700, 600},
                      {1024, 768, 14.4, 14.4},
                      {4462, 3643}}));

}  // namespace
}  // namespace quorvels
