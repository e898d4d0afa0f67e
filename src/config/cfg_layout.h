#pragma once
// Where everything of the configuration dialog sits, in twips from the top-left corner of its
// client area, and the geometry derived from it: the etched frames in pixels and the
// dialog's place over Display Properties.
#include <array>
#include <cstdint>

#include "platform/raster/geometry.h"
#include "platform/ui/desktop.h"
#include "settings/setting_table.h"

namespace quorvels {

struct TwipRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

namespace cfg_layout {

// The client area the controls fill, with a 60-twip margin on every side.
inline constexpr double kClientWidth = 5475;
inline constexpr double kClientHeight = 6435;
// Where the dialog goes when Display Properties gives no better place.
inline constexpr double kHomeLeft = 60;
inline constexpr double kHomeTop = 60;

inline constexpr TwipRect kPreviewPic{60, 60, 2400, 1800};
inline constexpr TwipRect kOKBtn{4440, 60, 975, 375};
inline constexpr TwipRect kCancelBtn{4440, 540, 975, 375};
inline constexpr TwipRect kTestBtn{4440, 1020, 975, 375};
inline constexpr TwipRect kLabel4{180, 1920, 705, 195};
inline constexpr TwipRect kLabel1{180, 2220, 1395, 195};
inline constexpr TwipRect kSchemeList{180, 2445, 2655, 315};
inline constexpr TwipRect kSaveSchemeBtn{180, 2805, 1275, 315};
inline constexpr TwipRect kDeleteSchemeBtn{1560, 2805, 1275, 315};
inline constexpr TwipRect kLabel5{300, 3225, 390, 195};
inline constexpr TwipRect kLabel6{300, 4245, 825, 195};
inline constexpr TwipRect kLabel7{300, 5265, 930, 195};
inline constexpr TwipRect kLabel2{3060, 2400, 1035, 255};
inline constexpr TwipRect kClearFreqList{4080, 2340, 1335, 315};
inline constexpr TwipRect kLabel3{3180, 2700, 630, 195};
inline constexpr TwipRect kCredits{3060, 3960, 2355, 2415};

// The named groups: each frame with its heading, which sits across the frame's top edge, so
// that every control of the group lies inside.
inline constexpr TwipRect kQuorvelsBox{60, 1920, 2895, 4455};
inline constexpr TwipRect kSizeBox{180, 3225, 2655, 975};
inline constexpr TwipRect kGrainBox{180, 4245, 2655, 975};
inline constexpr TwipRect kDepthBox{180, 5265, 2655, 975};
inline constexpr TwipRect kBordersBox{3060, 2700, 2355, 1155};

// One row of the nine setting controls: bar i edits setting i of the settings' table, which
// gives the row its title.
struct SettingRow {
  TwipRect title_at;
  TwipRect value_at;
  TwipRect bar_at;
  TwipRect range_at;
  int16_t large_change = 1;
};

inline constexpr int kSettingCount = 9;
// Bars 3 to 8 are the bound pairs, each lower bar followed by its upper one.
inline constexpr int kFirstBoundBar = 3;

inline constexpr std::array<SettingRow, kSettingCount> kSettingRows{{
    {{3060, 2040, 930, 195},
     {4080, 1980, 255, 300},
     {4320, 1980, 255, 305},
     {4620, 2040, 555, 195},
     1},
    {{3180, 3060, 930, 195},
     {4200, 3000, 315, 300},
     {4500, 3000, 255, 305},
     {4800, 3060, 555, 195},
     1},
    {{3180, 3480, 990, 195},
     {4200, 3420, 315, 300},
     {4500, 3420, 255, 305},
     {4800, 3480, 555, 195},
     10},
    {{300, 3480, 810, 195},
     {1200, 3420, 375, 300},
     {1560, 3420, 255, 305},
     {1920, 3480, 855, 195},
     10},
    {{300, 3840, 810, 195},
     {1200, 3780, 375, 300},
     {1560, 3780, 255, 305},
     {1920, 3840, 855, 195},
     10},
    {{300, 4500, 810, 195},
     {1200, 4440, 375, 300},
     {1560, 4440, 255, 305},
     {1920, 4500, 855, 195},
     10},
    {{300, 4860, 810, 195},
     {1200, 4800, 375, 300},
     {1560, 4800, 255, 305},
     {1920, 4860, 855, 195},
     10},
    {{300, 5520, 810, 195},
     {1200, 5460, 375, 300},
     {1560, 5460, 255, 305},
     {1920, 5520, 855, 195},
     10},
    {{300, 5880, 810, 195},
     {1200, 5820, 375, 300},
     {1560, 5820, 255, 305},
     {1920, 5880, 855, 195},
     10},
}};

// The form starts its bars at the defaults, but for the size pair's upper bar, at 96; each
// bound bar's range starts at its partner's starting value.
inline constexpr int16_t kMaxSizeBarStart = 96;

// A bar's lower end is its Max, its upper end its Min (shown at the top).
struct BarStart {
  int16_t lower = 0;
  int16_t upper = 0;
  int16_t value = 0;
};

constexpr int16_t StartValue(int bar) {
  const auto id = static_cast<SettingId>(bar);
  return id == SettingId::kMaxSize ? kMaxSizeBarStart : DefaultValue(id);
}

// A bar's range and value before the settings are loaded.
constexpr BarStart StartOfBar(int bar) {
  const SettingInfo& setting = Setting(static_cast<SettingId>(bar));
  const int16_t value = StartValue(bar);
  if (bar < kFirstBoundBar) return {setting.low, setting.high, value};
  if ((bar - kFirstBoundBar) % 2 == 0) return {setting.low, StartValue(bar + 1), value};
  return {StartValue(bar - 1), setting.high, value};
}

}  // namespace cfg_layout

// The five etched frames in pixels, in drawing order: Borders, the outer left frame, then the
// Size, Graininess and Color Depth boxes, with the screen's twips per pixel as they are, so
// the frames follow their controls on any screen.
std::array<PixelRect, 5> FrameRects(double twips_per_pixel_x, double twips_per_pixel_y);

// The dialog's top-left corner in twips, centred over Display Properties (its normal
// rectangle in pixels) one caption height plus 35 pixels below its top, then pushed inside
// the screen: first not before 0, then not past the far edge, so a dialog larger than the
// screen ends up at a negative position.
struct TwipPoint {
  int32_t left = 0;
  int32_t top = 0;
  friend bool operator==(const TwipPoint&, const TwipPoint&) = default;
};
TwipPoint PlaceOver(const PixelRect& parent_normal, int32_t caption_height,
                    const ScreenInfo& screen, double width, double height);

}  // namespace quorvels
