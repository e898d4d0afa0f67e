// The dialog's etched frames, read back from its persistent image, against the pixel
// rectangles its controls get on screens of every density.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <tuple>
#include <vector>

#include "base/numbers.h"
#include "config_fixture.h"
#include "platform/ui/control_pixels.h"

namespace quorvels::testing {
namespace {

std::string Show(const PixelRect& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" +
         std::to_string(r.right) + "," + std::to_string(r.bottom) + ")";
}

// Every etched rectangle in the image, found as a person finds it: a shadow corner with the
// highlight inside it, the shadow running right and down from there.
std::vector<PixelRect> EtchedFrames(const Image& image, Pixel shadow, Pixel highlight) {
  auto is = [&](int32_t x, int32_t y, Pixel p) {
    return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.at(x, y) == p;
  };
  std::vector<PixelRect> frames;
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      if (!is(x, y, shadow) || is(x - 1, y, shadow) || is(x, y - 1, shadow) ||
          !is(x + 1, y, shadow) || !is(x, y + 1, shadow) || !is(x + 1, y + 1, highlight)) {
        continue;
      }
      int32_t right = x;
      while (is(right + 1, y, shadow)) ++right;
      int32_t bottom = y;
      while (is(x, bottom + 1, shadow)) ++bottom;
      // The shadow outline ends two pixels before the edge; the highlight fills the last.
      frames.push_back({x, y, right + 2, bottom + 2});
    }
  }
  return frames;
}

bool Less(const PixelRect& a, const PixelRect& b) {
  return std::tie(a.left, a.top, a.right, a.bottom) < std::tie(b.left, b.top, b.right, b.bottom);
}

class FramesFollowControlsTest : public ConfigDialogTest,
                                 public ::testing::WithParamInterface<double> {};

// A frame holds its controls inside its two etched lines; a heading sits on its top line.
TEST_P(FramesFollowControlsTest, EveryFrameEnclosesItsControlsAndCarriesItsHeading) {
  const double tpp = GetParam();
  const ScreenInfo screen{RoundToInt32(15360 / tpp), RoundToInt32(11520 / tpp), tpp, tpp};
  sim.desktop.SetScreen(screen);
  auto cfg = Open();
  ASSERT_NE(cfg, nullptr);

  const Pixel shadow = PixelFromColorRef(sim.desktop.GetSysColor(SystemColor::kButtonShadow));
  const Pixel light = PixelFromColorRef(sim.desktop.GetSysColor(SystemColor::kButtonHighlight));
  std::vector<PixelRect> drawn = EtchedFrames(cfg->hdc(), shadow, light);
  const auto computed = FrameRects(tpp, tpp);
  std::vector<PixelRect> expected(computed.begin(), computed.end());
  std::sort(drawn.begin(), drawn.end(), Less);
  std::sort(expected.begin(), expected.end(), Less);
  ASSERT_EQ(drawn, expected) << "the image carries other frames than the layout's";

  // The controls of the given setting rows, and any others.
  auto rows = [&](std::initializer_list<std::size_t> indices,
                  std::vector<const Control*> others = {}) {
    for (std::size_t i : indices) {
      others.insert(others.end(), {&cfg->SettingTitle.at(i), &cfg->SettingLbl.at(i),
                                   &cfg->SettingScrl.at(i), &cfg->SettingRange.at(i)});
    }
    return others;
  };
  struct Group {
    const char* name;
    const Label* heading;
    std::vector<const Control*> inside;
  };
  const std::vector<Group> groups{
      {"Borders", &cfg->Label3, rows({1, 2})},
      {"outer left", &cfg->Label4,
       rows({3, 4, 5, 6, 7, 8}, {&cfg->Label1, &cfg->SchemeList, &cfg->SaveSchemeBtn,
                                 &cfg->DeleteSchemeBtn, &cfg->Label5, &cfg->Label6, &cfg->Label7})},
      {"Size", &cfg->Label5, rows({3, 4})},
      {"Graininess", &cfg->Label6, rows({5, 6})},
      {"Color Depth", &cfg->Label7, rows({7, 8})},
  };
  for (std::size_t f = 0; f < groups.size(); ++f) {
    const Group& g = groups[f];
    const PixelRect frame = computed.at(f);
    // Inside both etched lines: two pixels in from every edge.
    const PixelRect room{frame.left + 2, frame.top + 2, frame.right - 2, frame.bottom - 2};
    for (const Control* control : g.inside) {
      const PixelRect at = ControlPixelRect(*control, screen);
      EXPECT_EQ(at.Intersect(room), at) << g.name << " frame " << Show(frame) << " cuts control "
                                        << Show(at) << " at " << tpp << " twips per pixel";
    }
    const PixelRect heading = ControlPixelRect(*g.heading, screen);
    EXPECT_TRUE(heading.top < frame.top && frame.top < heading.bottom &&
                heading.left > frame.left && heading.right < frame.right)
        << g.name << " heading " << Show(heading) << " is not on the top line of " << Show(frame)
        << " at " << tpp << " twips per pixel";
  }
}

// 96, 120, 144, 192 and 288 DPI, and the fractional 150 and 230.4.
INSTANTIATE_TEST_SUITE_P(TwipsPerPixel, FramesFollowControlsTest,
                         ::testing::Values(15.0, 12.0, 10.0, 7.5, 5.0, 9.6, 6.25));

}  // namespace
}  // namespace quorvels::testing
