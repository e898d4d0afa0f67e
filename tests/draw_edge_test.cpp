/*
 * Draws etched frames into tiny images and compares them, pixel by pixel, with pictures made of
 * letters.
 */
#include "platform/raster/draw_edge.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvels {
namespace {

constexpr Pixel kFace = 0xC0C0C0;
constexpr Pixel kShadow = 0x808080;
constexpr Pixel kLight = 0xFFFFFF;

// Renders an image as rows of letters: S shadow, L light, . face.
std::string Picture(const Image& image) {
  std::string out;
  for (int32_t y = 0; y < image.height(); ++y) {
    for (int32_t x = 0; x < image.width(); ++x) {
      const Pixel p = image.at(x, y);
      // A colour outside the three becomes '?', so a stray pixel fails the comparison.
      out += p == kShadow ? 'S' : p == kLight ? 'L' : p == kFace ? '.' : '?';
    }
    out += '\n';
  }
  return out;
}

TEST(DrawEdgeEtched, SunkenOuterLineAndRaisedInnerLine) {
  Image image(8, 6, kFace);
  // Right and bottom are exclusive: the frame fills columns 1 to 6 and rows 0 to 5.
  DrawEdgeEtched(image, {1, 0, 7, 6}, kShadow, kLight);
  EXPECT_EQ(Picture(image),
            ".SSSSSL.\n"
            ".SLLLSL.\n"
            ".SL..SL.\n"
            ".SL..SL.\n"
            ".SSSSSL.\n"
            ".LLLLLL.\n");
}

TEST(DrawEdgeEtched, ClipsToTheImageAndMarksItsRectangle) {
  Image image(4, 4, kFace);
  (void)image.TakeDirty();
  // Columns -2 to 2 and rows 1 to 8 are asked for; columns 0 to 2 and rows 1 to 3 remain, which is
  // also the dirty rectangle.
  DrawEdgeEtched(image, {-2, 1, 3, 9}, kShadow, kLight);
  EXPECT_EQ(Picture(image),
            "....\n"
            "SSL.\n"
            "LSL.\n"
            ".SL.\n");
  EXPECT_EQ(image.Dirty(), (PixelRect{0, 1, 3, 4}));
}

}  // namespace
}  // namespace quorvels
