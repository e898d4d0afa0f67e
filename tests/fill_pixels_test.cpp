// The fill that a clear makes: every pixel asked for, and not one beside them, for the plain
// and the streaming paths, at every alignment of the start and the end.
#include "platform/raster/fill_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/raster/image.h"

namespace quorvels {
namespace {

constexpr Pixel kGuard = 0x00abcdef;
constexpr Pixel kValue = 0x00123456;

struct FillCase {
  const char* name;
  std::size_t count;
};

class FillPixelsTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillPixelsTest, WritesExactlyTheRangeAtEveryAlignment) {
  const std::size_t count = GetParam().count;
  // Guards on both sides; the start moves through the four pixel positions of 16 bytes.
  std::vector<Pixel> buffer(count + 16, kGuard);
  for (std::size_t offset = 0; offset < 4; ++offset) {
    std::fill(buffer.begin(), buffer.end(), kGuard);
    FillPixels(buffer.data() + 4 + offset, count, kValue);
    std::size_t wrong = 0;
    for (std::size_t k = 0; k < buffer.size(); ++k) {
      const bool inside = k >= 4 + offset && k < 4 + offset + count;
      if (buffer[k] != (inside ? kValue : kGuard)) ++wrong;
    }
    EXPECT_EQ(wrong, 0u) << "start offset " << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, FillPixelsTest,
    ::testing::Values(FillCase{"none", 0}, FillCase{"one", 1}, FillCase{"three", 3},
                      FillCase{"small", 1000}, FillCase{"streamed_exact", kStreamingFillPixels},
                      FillCase{"streamed_odd_tail", kStreamingFillPixels + 3},
                      FillCase{"streamed_screen", std::size_t{1920} * 1080 + 1}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// A clear of a screen-sized picture over a band, then another clear: each leaves its colour
// in every pixel.
TEST(FillPixelsTest, ClearsOfAScreenPictureReachEveryPixel) {
  Image image(1920, 1080, kBlack);
  for (const Pixel colour : {kValue, kGuard, kValue}) {
    image.Row(500)[700] = kBlack;
    image.Fill(colour);
    const auto pixels = image.Pixels();
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), colour),
              static_cast<std::ptrdiff_t>(pixels.size()));
  }
}

}  // namespace
}  // namespace quorvels
