#pragma once
// Two colour forms meet here: the colour reference of the settings and the drawing calls
// (red in the low byte, then green, then blue) and the pixel in memory, 0x00RRGGBB, which is
// what Qt's RGB32 images and Windows' 32-bit DIBs read. Conversion happens only at the edge.
#include <algorithm>
#include <cstdint>

namespace quorvels {

using ColorRef = int32_t;  // 0x00BBGGRR
using Pixel = uint32_t;    // 0x00RRGGBB

// Packs three channels into a colour reference; a channel above 255 packs as 255 and one below
// 0 as 0.
constexpr ColorRef PackColorRef(int red, int green, int blue) {
  auto clamp = [](int c) { return static_cast<int32_t>(std::clamp(c, 0, 255)); };
  return clamp(red) | (clamp(green) << 8) | (clamp(blue) << 16);
}

constexpr Pixel PixelFromColorRef(ColorRef color) {
  const auto c = static_cast<uint32_t>(color);
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr ColorRef ColorRefFromPixel(Pixel pixel) {
  return static_cast<ColorRef>(((pixel >> 16) & 0xFFu) | (pixel & 0xFF00u) |
                               ((pixel & 0xFFu) << 16));
}

inline constexpr Pixel kBlack = 0x000000;
inline constexpr Pixel kWhite = 0xFFFFFF;

}  // namespace quorvels
