// Finds the etched frames in a screenshot, as the eye does: a one-pixel outline in a shadow
// colour with a highlight outline one pixel down and to the right of it. The top line may be
// broken by a heading that sits on it; the other three sides must run whole. For the
// end-to-end tests.
//
//   etched_frames FILE.png      prints "LEFT TOP RIGHT BOTTOM" per frame (right and bottom
//                               exclusive, as drawn), top to bottom
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/raster/png_reader.h"

namespace {

using quorvels::Image;
using quorvels::Pixel;

constexpr int kShortestSide = 10;

bool Is(const Image& image, int x, int y, Pixel p) {
  return x >= 0 && y >= 0 && x < image.width() && y < image.height() && image.at(x, y) == p;
}

bool Column(const Image& image, int x, int from, int to, Pixel p) {
  for (int y = from; y <= to; ++y) {
    if (!Is(image, x, y, p)) return false;
  }
  return true;
}

bool Row(const Image& image, int y, int from, int to, Pixel p) {
  for (int x = from; x <= to; ++x) {
    if (!Is(image, x, y, p)) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: etched_frames FILE.png\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                   std::istreambuf_iterator<char>());
  Image image;
  try {
    image = quorvels::DecodePng(bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "etched_frames: %s: %s\n", argv[1], e.what());
    return 1;
  }
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const Pixel shadow = image.at(x, y);
      if (Is(image, x - 1, y, shadow) || Is(image, x, y - 1, shadow)) continue;
      if (!Is(image, x + 1, y, shadow) || !Is(image, x, y + 1, shadow)) continue;
      if (x + 1 >= image.width() || y + 1 >= image.height()) continue;
      const Pixel light = image.at(x + 1, y + 1);
      if (light == shadow) continue;
      int bottom = y;
      while (Is(image, x, bottom + 1, shadow)) ++bottom;
      // The highlight's left and top sides cross the shadow's bottom and right sides one
      // pixel in from their corners.
      if (!Is(image, x + 2, bottom, shadow)) continue;
      int right = x + 2;
      while (Is(image, right + 1, bottom, shadow)) ++right;
      if (bottom - y < kShortestSide || right - x < kShortestSide) continue;
      if (!Column(image, right, y + 2, bottom, shadow) ||
          !Row(image, bottom + 1, x + 1, right + 1, light) ||
          !Column(image, right + 1, y + 1, bottom + 1, light) ||
          !Column(image, x + 1, y + 1, bottom + 1, light)) {
        continue;
      }
      std::printf("%d %d %d %d\n", x, y, right + 2, bottom + 2);
    }
  }
  return 0;
}
