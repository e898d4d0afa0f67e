#include "render/patch_tile.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/literal_painter.h"
#include "support/random_sources.h"
#include "support/sim_target.h"

namespace quorvels {
namespace {

using testing::DrawFor;
using testing::ScriptedRandom;
using testing::SeededRandom;

TEST(PatchChannel, ReflectsThenClamps) {
  struct Case {
    int16_t base, offset, value;
  } cases[] = {
      {0, -7, 7},                      // would go below 0: turned to the other side
      {250, 10, 240},                  // would pass 255
      {100, -300, 255},                // turned, and still out of range on the other side
      {5, 300, 0},                     // likewise downwards
      {77, 0, 77},      {10, -10, 0},  // exactly 0 is inside
      {245, 10, 255},                  // exactly 255 is inside
      {128, -6, 122},   {128, 6, 134},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PatchChannel(c.base, c.offset), c.value) << c.base << " " << c.offset;
  }
}

Settings TileSettings(int16_t min_size, int16_t max_size) {
  Settings s;
  s.MinSize = min_size;
  s.MaxSize = max_size;
  s.MinGrain = 3;
  s.MaxGrain = 3;
  s.MinContrast = 2;
  s.MaxContrast = 2;
  return s;
}

TEST(DrawPatchTile, ScriptedTwoByTwoTile) {
  // Grain 3 and contrast 2 give offsets 2 (k - 3) for a draw picking k out of 7.
  const auto off = [](int k) { return DrawFor(k, 7.0); };
  ScriptedRandom script({
      0.5f, 0.25f, 0.0f,       // base 128, 64, 0
      0.99f,                   // size: MinSize = MaxSize, yet the draw is taken
      0.0f, 0.0f,              // grain 3, contrast 2
      off(6), off(0), off(0),  // pixel 0 at (0, 0): +6, -6, -6 (blue turns to +6)
      off(3), off(6), off(3),  // pixel 1 at (0, 1): 0, +6, 0
      off(1), off(5), off(2),  // pixel 2 at (1, 0): -4, +4, -2 (blue turns to +2)
      off(4), off(2), off(6),  // pixel 3 at (1, 1): +2, -2, +6
  });
  const PatchTile tile = DrawPatchTile(TileSettings(2, 2), script);
  EXPECT_EQ(script.Left(), 0u);
  ASSERT_EQ(tile.PatchSize, 2);
  EXPECT_EQ(tile.At(0, 0), 0x863A06u);  // 134, 58, 6
  EXPECT_EQ(tile.At(0, 1), 0x804600u);  // 128, 70, 0
  EXPECT_EQ(tile.At(1, 0), 0x7C4402u);  // 124, 68, 2
  EXPECT_EQ(tile.At(1, 1), 0x823E06u);  // 130, 62, 6
}

TEST(DrawPatchTile, TakesSixPlusThreeDrawsPerPixel) {
  SeededRandom random(11);
  const Settings settings = TileSettings(4, 141);
  std::size_t before = 0;
  bool saw_small = false;
  bool saw_large = false;
  for (int pass = 0; pass < 40; ++pass) {
    const PatchTile tile = DrawPatchTile(settings, random);
    const std::size_t n = tile.PatchSize;
    ASSERT_GE(n, 4u);
    ASSERT_LE(n, 141u);
    saw_small |= n < 40;
    saw_large |= n > 100;
    EXPECT_EQ(random.Taken() - before, 6 + 3 * n * n);
    before = random.Taken();
  }
  EXPECT_TRUE(saw_small && saw_large) << "sizes spread over the range";
}

TEST(DrawPatchTile, SizeBelowOneIsAnErrorAfterTheSixDraws) {
  ScriptedRandom script({0.1f, 0.2f, 0.3f, 0.0f, 0.4f, 0.5f});
  EXPECT_THROW(DrawPatchTile(TileSettings(0, 0), script), std::domain_error);
  EXPECT_EQ(script.Left(), 0u);
}

TEST(CountTiles, RoundsHalfToEvenAndChecksPositions) {
  struct Case {
    int32_t width;
    int16_t nx;
  } cases[] = {{1024, 11}, {240, 2}, {40, 0}, {96, 1}, {144, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(CountTiles(c.width, 768, 96).nx, c.nx) << c.width;
  }
  EXPECT_EQ(CountTiles(1024, 768, 96).ny, 8);
  EXPECT_THROW(CountTiles(1024, 768, 0), std::domain_error);
  EXPECT_THROW(CountTiles(40000, 100, 4), std::range_error);  // the last tile at x = 40000
}

// The literal tiling copies tiles through column nx and row ny, which always reaches the right
// and bottom edges.
TEST(LiteralPattern, TilesReachEveryPixel) {
  sim::SimPlatform sim;
  for (int32_t width : {1024, 240, 40}) {
    testing::LiteralPainter painter;
    testing::SimTarget target(sim, width, 100);
    painter.CreateBuffers(target, width, 100);
    painter.MarkPattern();
    SeededRandom random(3);
    const Settings settings = TileSettings(96, 96);
    SeededRandom replay(3);
    painter.MakePattern(width, 100, settings, random);
    const PatchTile tile = DrawPatchTile(settings, replay);
    for (int32_t y = 0; y < 100; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        ASSERT_EQ(painter.pattern().at(x, y), tile.At(x % 96, y % 96))
            << "width " << width << " pixel " << x << "," << y;
      }
    }
  }
}

}  // namespace
}  // namespace quorvels
