// The runs of ForEachPolygonRun against the fill and the outline drawn on their own.
#include "platform/raster/polygon_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/polygon.h"

namespace quorvels {
namespace {

std::string Show(const std::vector<RowRun>& runs) {
  std::string text;
  for (const RowRun& r : runs) {
    text += std::to_string(r.y) + ":" + std::to_string(r.x0) + "-" + std::to_string(r.x1) + " ";
  }
  return text;
}

// The pixels FillPolygonSpans and TracePolygonOutline give inside clip, as the longest runs.
std::vector<RowRun> Reference(const std::vector<POINT>& points, const PixelRect& clip) {
  const auto width = static_cast<std::size_t>(clip.Width());
  std::vector<std::vector<bool>> set(static_cast<std::size_t>(clip.Height()),
                                     std::vector<bool>(width));
  const auto put = [&](int32_t y, int32_t x) {
    set.at(static_cast<std::size_t>(y - clip.top)).at(static_cast<std::size_t>(x - clip.left)) =
        true;
  };
  FillPolygonSpans(points, clip, [&](int32_t y, int32_t x0, int32_t x1) {
    for (int32_t x = x0; x < x1; ++x) put(y, x);
  });
  TracePolygonOutline(points, clip, [&](int32_t x, int32_t y) { put(y, x); });
  std::vector<RowRun> runs;
  for (std::size_t r = 0; r < set.size(); ++r) {
    for (std::size_t x = 0; x < width;) {
      if (!set[r][x]) {
        ++x;
        continue;
      }
      std::size_t end = x;
      while (end < width && set[r][end]) ++end;
      runs.push_back({clip.top + static_cast<int32_t>(r), clip.left + static_cast<int32_t>(x),
                      clip.left + static_cast<int32_t>(end)});
      x = end;
    }
  }
  return runs;
}

// ForEachPolygonRun's runs, which must keep to their promises; batches counts the calls.
std::vector<RowRun> Fused(const std::vector<POINT>& points, const PixelRect& clip,
                          int* batches = nullptr) {
  std::vector<RowRun> runs;
  ForEachPolygonRun(points, clip, [&](std::span<const RowRun> batch) {
    if (batches != nullptr) ++*batches;
    EXPECT_FALSE(batch.empty());
    for (const RowRun& run : batch) {
      EXPECT_LT(run.x0, run.x1) << run.y;
      EXPECT_TRUE(run.y >= clip.top && run.y < clip.bottom) << run.y;
      EXPECT_TRUE(run.x0 >= clip.left && run.x1 <= clip.right) << run.y;
      if (!runs.empty()) {
        const RowRun& before = runs.back();
        EXPECT_TRUE(before.y < run.y || (before.y == run.y && before.x1 < run.x0))
            << "in order and apart: " << run.y << ":" << run.x0;
      }
      runs.push_back(run);
    }
  });
  return runs;
}

// Shapes where joining the fill and the outline per row could go wrong, each on a 20 x 16
// clip at (0, 0) and on clips cutting it.
TEST(PolygonRows, NamedShapesMatchTheFillAndTheOutline) {
  struct Shape {
    const char* name = "";
    std::vector<POINT> points;
  };
  const Shape shapes[] = {
      {"band", {{3, 2}, {14, 3}, {16, 12}, {2, 10}, {3, 2}}},
      {"bow-tie, two spans a row", {{2, 2}, {17, 13}, {17, 2}, {2, 13}, {2, 2}}},
      {"concave, four crossings a row", {{1, 1}, {18, 2}, {6, 7}, {17, 14}, {1, 1}}},
      {"wholly left", {{-12, 3}, {-3, 4}, {-2, 9}, {-11, 9}, {-12, 3}}},
      {"wholly right", {{22, 3}, {30, 4}, {31, 9}, {21, 9}, {22, 3}}},
      {"wholly above", {{3, -9}, {12, -8}, {12, -2}, {4, -1}, {3, -9}}},
      {"wholly below", {{3, 17}, {12, 18}, {12, 25}, {4, 24}, {3, 17}}},
      {"over the left edge", {{-8, 2}, {6, 3}, {5, 12}, {-9, 11}, {-8, 2}}},
      {"over the right edge", {{12, 2}, {27, 3}, {26, 12}, {13, 11}, {12, 2}}},
      {"over the top", {{4, -6}, {12, -5}, {13, 6}, {3, 5}, {4, -6}}},
      {"over the bottom", {{4, 9}, {12, 10}, {13, 22}, {3, 21}, {4, 9}}},
      {"over all four edges", {{-5, -4}, {25, -3}, {24, 20}, {-6, 19}, {-5, -4}}},
      {"zero area, collinear", {{2, 3}, {8, 6}, {14, 9}, {8, 6}, {2, 3}}},
      {"zero area, one point", {{7, 7}, {7, 7}, {7, 7}, {7, 7}, {7, 7}}},
      {"one pixel wide, upright", {{9, 1}, {9, 1}, {9, 14}, {9, 14}, {9, 1}}},
      {"one pixel high, flat", {{1, 8}, {18, 8}, {18, 8}, {1, 8}, {1, 8}}},
      {"outline past the fill: shallow sliver", {{0, 4}, {1, 3}, {19, 7}, {19, 8}, {0, 4}}},
      {"outline past the fill: steep sliver", {{4, 0}, {5, 0}, {9, 15}, {8, 15}, {4, 0}}},
      {"horizontal edges", {{3, 3}, {15, 3}, {15, 11}, {3, 11}, {3, 3}}},
      {"two corners equal", {{5, 2}, {5, 2}, {15, 9}, {3, 12}, {5, 2}}},
      {"a lone point", {{6, 6}}},
      {"a segment", {{2, 13}, {17, 1}}},
      {"every direction of edge", {{10, 0}, {19, 5}, {10, 15}, {0, 9}, {10, 0}}},
      {"seven vertices", {{1, 1}, {9, 4}, {18, 0}, {15, 8}, {19, 15}, {8, 10}, {0, 14}}},
  };
  const PixelRect clips[] = {{0, 0, 20, 16}, {4, 3, 13, 11}, {0, 7, 20, 8}, {9, 0, 10, 16}};
  for (const Shape& shape : shapes) {
    for (const PixelRect& clip : clips) {
      SCOPED_TRACE(std::string(shape.name) + " in clip " + std::to_string(clip.left) + "," +
                   std::to_string(clip.top) + "-" + std::to_string(clip.right) + "," +
                   std::to_string(clip.bottom));
      const std::vector<RowRun> expected = Reference(shape.points, clip);
      const std::vector<RowRun> fused = Fused(shape.points, clip);
      EXPECT_EQ(fused, expected) << "fused " << Show(fused) << "\nreference " << Show(expected);
    }
  }
}

// Random polygons of 1 to 16 vertices around small clips, and small shapes far out, where
// the walks start many rows from their vertices.
TEST(PolygonRows, RandomShapesMatchTheFillAndTheOutline) {
  std::mt19937 gen(3);
  struct Range {
    int32_t centre;  // the shapes and clips lie around (centre, centre)
    int32_t spread;  // vertices within centre +-spread
    int shapes;
  } ranges[] = {
      {0, 12, 3000}, {0, 200, 300}, {(1 << 28) - 300, 250, 100}, {-(1 << 28) + 300, 250, 100}};
  for (const Range& range : ranges) {
    std::uniform_int_distribution<int32_t> coord(range.centre - range.spread,
                                                 range.centre + range.spread);
    std::uniform_int_distribution<int> vertices(1, 16);
    for (int shape = 0; shape < range.shapes; ++shape) {
      std::vector<POINT> points(static_cast<std::size_t>(shape % 3 == 0 ? 5 : vertices(gen)));
      for (POINT& p : points) p = {coord(gen), coord(gen)};
      if (shape % 3 == 0) points[4] = points[0];  // closed, as a band is
      const int32_t x0 = coord(gen);
      const int32_t y0 = coord(gen);
      const PixelRect clip{x0, y0, x0 + 1 + static_cast<int32_t>(gen() % 40),
                           y0 + 1 + static_cast<int32_t>(gen() % 40)};
      const std::vector<RowRun> expected = Reference(points, clip);
      const std::vector<RowRun> fused = Fused(points, clip);
      ASSERT_EQ(fused, expected) << "centre " << range.centre << " shape " << shape << "\nfused "
                                 << Show(fused) << "\nreference " << Show(expected);
    }
  }
}

// Shapes of many rows, as the saver's bands are on a screen: long runs of rows between vertex
// rows that two edges cross, handed out over several batches; edges that cross over between
// vertex rows; spans that vanish where the edges meet; outline runs that round a pixel apart
// from the span; and the clip cutting the edges' columns or starting and ending rows between
// vertex rows.
TEST(PolygonRows, TallShapesMatchAcrossBatches) {
  struct Shape {
    const char* name = "";
    std::vector<POINT> points;
  };
  const Shape shapes[] = {
      {"steep band", {{900, 0}, {930, 8}, {1330, 1070}, {1301, 1079}, {900, 0}}},
      {"shallow band", {{10, 100}, {40, 130}, {1900, 900}, {1870, 880}, {10, 100}}},
      {"band leaning left", {{1800, 20}, {1830, 25}, {200, 1060}, {170, 1050}, {1800, 20}}},
      {"bow-tie band, long edges crossing",
       {{300, 10}, {340, 14}, {1400, 1000}, {1440, 990}, {300, 10}}},
      {"bow-tie, shallow and steep edges crossing",
       {{100, 50}, {1700, 1000}, {1000, 40}, {600, 1070}, {100, 50}}},
      {"one-pixel-wide sliver", {{500, 0}, {501, 0}, {1100, 1079}, {1099, 1079}, {500, 0}}},
      {"edges meeting at a far point", {{960, 0}, {1000, 1079}, {920, 1079}, {960, 0}}},
      {"two spans a row", {{100, 20}, {1800, 40}, {300, 500}, {1700, 1060}, {120, 1000}}},
      {"many short edges",
       {{960, 0},
        {1200, 120},
        {1150, 300},
        {1500, 420},
        {1300, 700},
        {1400, 1079},
        {700, 1000},
        {800, 600},
        {400, 380},
        {960, 0}}},
  };
  const PixelRect clips[] = {{0, 0, 1920, 1080},    // the screen
                             {0, 101, 1920, 1003},  // rows from and to the middle of edges
                             {640, 0, 1280, 1080},  // columns cutting the edges
                             {1005, 333, 1019, 901}};
  for (const Shape& shape : shapes) {
    for (const PixelRect& clip : clips) {
      SCOPED_TRACE(std::string(shape.name) + " in clip " + std::to_string(clip.left) + "," +
                   std::to_string(clip.top) + "-" + std::to_string(clip.right) + "," +
                   std::to_string(clip.bottom));
      int batches = 0;
      const std::vector<RowRun> fused = Fused(shape.points, clip, &batches);
      const std::vector<RowRun> expected = Reference(shape.points, clip);
      ASSERT_EQ(fused, expected) << "fused " << Show(fused) << "\nreference " << Show(expected);
      if (expected.size() > 1000) {
        EXPECT_GT(batches, 1) << "a shape of many rows spans batches";
      }
    }
  }
}

// Bands as the saver makes them: two short edges along two curves a step apart, two long ones
// across the screen between them, at random on a screen and on its band's box.
TEST(PolygonRows, RandomScreenBandsMatchTheFillAndTheOutline) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int32_t> x_at(-60, 1980);
  std::uniform_int_distribution<int32_t> y_at(-60, 1140);
  std::uniform_int_distribution<int32_t> step(-45, 45);
  const PixelRect screen{0, 0, 1920, 1080};
  for (int shape = 0; shape < 150; ++shape) {
    const POINT a{x_at(gen), y_at(gen)};
    const POINT d{x_at(gen), y_at(gen)};
    const POINT b{a.x + step(gen), a.y + step(gen)};
    const POINT c{d.x + step(gen), d.y + step(gen)};
    const std::vector<POINT> points{a, b, c, d, a};
    PixelRect box{std::min({a.x, b.x, c.x, d.x}), std::min({a.y, b.y, c.y, d.y}),
                  std::max({a.x, b.x, c.x, d.x}) + 1, std::max({a.y, b.y, c.y, d.y}) + 1};
    box = box.Intersect(screen);
    for (const PixelRect& clip : {box, screen}) {
      if (clip.Empty()) continue;
      const std::vector<RowRun> expected = Reference(points, clip);
      const std::vector<RowRun> fused = Fused(points, clip);
      ASSERT_EQ(fused, expected) << "shape " << shape << "\nfused " << Show(fused) << "\nreference "
                                 << Show(expected);
    }
  }
}

TEST(PolygonRows, RejectsWhatTheFillRejects) {
  const PixelRect clip{0, 0, 8, 8};
  int rows = 0;
  const auto count = [&](std::span<const RowRun> runs) { rows += static_cast<int>(runs.size()); };
  const std::vector<POINT> huge{{0, 0}, {(1 << 28) + 1, 0}, {0, 3}};
  EXPECT_THROW(ForEachPolygonRun(huge, clip, count), std::out_of_range);
  const std::vector<POINT> many(17, POINT{1, 1});
  EXPECT_THROW(ForEachPolygonRun(many, clip, count), std::invalid_argument);
  EXPECT_EQ(rows, 0) << "nothing handed out before the error";
  const std::vector<POINT> at_limit{{0, 0}, {1 << 28, -(1 << 28)}, {-(1 << 28), 1 << 28}};
  EXPECT_NO_THROW(ForEachPolygonRun(at_limit, clip, count));
  EXPECT_GT(rows, 0);
}

}  // namespace
}  // namespace quorvels
