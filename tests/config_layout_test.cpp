#include <gtest/gtest.h>

#include "config/cfg_layout.h"

namespace quorvels {
namespace {

// The form's bars before the settings are loaded, as the form was designed: the defaults,
// but 96 for the larger size, each bound bar's range ending at its partner's value.
TEST(StartOfBar, TheDesignedStartingRangesAndValues) {
  const struct {
    int16_t lower;
    int16_t upper;
    int16_t value;
  } expected[cfg_layout::kSettingCount] = {{1, 9, 5},   {2, 6, 4},    {5, 24, 12},
                                           {4, 96, 8},  {8, 141, 96}, {1, 13, 3},
                                           {3, 23, 13}, {1, 11, 2},   {2, 23, 11}};
  for (int bar = 0; bar < cfg_layout::kSettingCount; ++bar) {
    SCOPED_TRACE(bar);
    const cfg_layout::BarStart start = cfg_layout::StartOfBar(bar);
    EXPECT_EQ(start.lower, expected[bar].lower);
    EXPECT_EQ(start.upper, expected[bar].upper);
    EXPECT_EQ(start.value, expected[bar].value);
  }
}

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
  const auto frames = FrameRects(12.0, 12.0);
  EXPECT_EQ(frames[0], (PixelRect{255, 232, 451, 321}));
  EXPECT_EQ(frames[1], (PixelRect{5, 168, 246, 531}));
  EXPECT_EQ(frames[2], (PixelRect{15, 276, 236, 350}));
  EXPECT_EQ(frames[3], (PixelRect{15, 361, 236, 435}));
  EXPECT_EQ(frames[4], (PixelRect{15, 446, 236, 520}));
}

struct WholeFramesCase {
  double twips_per_pixel;
  std::array<PixelRect, 5> frames;
};

class WholeTwipsPerPixelTest : public ::testing::TestWithParam<WholeFramesCase> {};

// At whole twips per pixel the frames are exactly the layout's arithmetic on whole numbers.
TEST_P(WholeTwipsPerPixelTest, FramesAreTheLayoutsExactPixels) {
  const WholeFramesCase& c = GetParam();
  EXPECT_EQ(FrameRects(c.twips_per_pixel, c.twips_per_pixel), c.frames) << c.twips_per_pixel;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WholeTwipsPerPixelTest,
    ::testing::Values(
        // 5415 / 10 = 541.5 and 3855 / 10 = 385.5 go to the even 542 and 386; the boxes start
        // from 2295 / 10 = 229.5, which is 230, and their bottoms 420.5, 522.5, 624.5 go down.
        WholeFramesCase{10.0,
                        {{{306, 279, 542, 386},
                          {6, 201, 296, 638},
                          {18, 332, 284, 420},
                          {18, 434, 284, 522},
                          {18, 536, 284, 624}}}},
        WholeFramesCase{5.0,
                        {{{612, 558, 1083, 771},
                          {12, 402, 591, 1275},
                          {36, 663, 567, 840},
                          {36, 867, 567, 1044},
                          {36, 1071, 567, 1248}}}}));

// Fractional twips per pixel are not rounded first: at 7.5 (192 DPI) the Borders frame ends
// at 5415 / 7.5 = 722, where its controls end, not at 5415 / 8.
TEST(FrameRects, FractionalTwipsPerPixelAreUsedAsTheyAre) {
  const auto frames = FrameRects(7.5, 7.5);
  EXPECT_EQ(frames[0], (PixelRect{408, 372, 722, 514}));
  EXPECT_EQ(frames[1], (PixelRect{8, 268, 394, 850}));
  // 2295 / 7.5 = 306; each box 136 further down and 118 high.
  EXPECT_EQ(frames[2], (PixelRect{24, 442, 378, 560}));
  EXPECT_EQ(frames[4], (PixelRect{24, 714, 378, 832}));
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
