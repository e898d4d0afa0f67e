// Reads screenshots and pasted pictures as a person compares them, for the end-to-end tests
// on Wayland:
//   png_probe size FILE               "WIDTHxHEIGHT"
//   png_probe pixels FILE             how many pixels
//   png_probe differ A B              how many pixels differ (all of them when the sizes do)
//   png_probe blocks FILE [N]         how many NxN blocks (2x2 unless told) on multiples of N
//                                     are not of one colour: 0 for a picture enlarged N times
//                                     by the compositor
//   png_probe count FILE RRGGBB [L T R B]  pixels of that colour (in the rectangle, right and
//                                     bottom exclusive)
//   png_probe colours FILE            how many different colours
//   png_probe pixel FILE X Y          the pixel's colour, "RRGGBB"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/raster/png_reader.h"

namespace {

using quorvels::Image;
using quorvels::Pixel;

Image Load(const char* path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "png_probe: cannot read %s\n", path);
    std::exit(1);
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  try {
    return quorvels::DecodePng(bytes);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "png_probe: %s: %s\n", path, e.what());
    std::exit(1);
  }
}

long Differ(const Image& a, const Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) {
    return static_cast<long>(a.width()) * a.height();
  }
  long count = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) count += a.at(x, y) != b.at(x, y) ? 1 : 0;
  }
  return count;
}

long MixedBlocks(const Image& image, int n) {
  long count = 0;
  for (int y = 0; y + n <= image.height(); y += n) {
    for (int x = 0; x + n <= image.width(); x += n) {
      const Pixel p = image.at(x, y);
      bool mixed = false;
      for (int dy = 0; dy < n && !mixed; ++dy) {
        for (int dx = 0; dx < n && !mixed; ++dx) mixed = image.at(x + dx, y + dy) != p;
      }
      count += mixed ? 1 : 0;
    }
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "size" && argc == 3) {
    const Image image = Load(argv[2]);
    std::printf("%dx%d\n", image.width(), image.height());
  } else if (command == "pixels" && argc == 3) {
    const Image image = Load(argv[2]);
    std::printf("%ld\n", static_cast<long>(image.width()) * image.height());
  } else if (command == "differ" && argc == 4) {
    std::printf("%ld\n", Differ(Load(argv[2]), Load(argv[3])));
  } else if (command == "blocks" && (argc == 3 || argc == 4)) {
    std::printf("%ld\n",
                MixedBlocks(Load(argv[2]), argc == 4 ? std::max(std::atoi(argv[3]), 1) : 2));
  } else if (command == "count" && (argc == 4 || argc == 8)) {
    const Image image = Load(argv[2]);
    const auto colour = static_cast<Pixel>(std::strtoul(argv[3], nullptr, 16));
    int left = 0, top = 0, right = image.width(), bottom = image.height();
    if (argc == 8) {
      left = std::atoi(argv[4]);
      top = std::atoi(argv[5]);
      right = std::min(std::atoi(argv[6]), image.width());
      bottom = std::min(std::atoi(argv[7]), image.height());
    }
    long count = 0;
    for (int y = top; y < bottom; ++y) {
      for (int x = left; x < right; ++x) count += image.at(x, y) == colour ? 1 : 0;
    }
    std::printf("%ld\n", count);
  } else if (command == "colours" && argc == 3) {
    const Image image = Load(argv[2]);
    const std::set<Pixel> colours(image.Pixels().begin(), image.Pixels().end());
    std::printf("%zu\n", colours.size());
  } else if (command == "pixel" && argc == 5) {
    std::printf("%06X\n", Load(argv[2]).at(std::atoi(argv[3]), std::atoi(argv[4])));
  } else {
    std::fprintf(stderr, "usage: png_probe size|differ|blocks|count|colours|pixel FILE...\n");
    return 2;
  }
  return 0;
}
