/*
 * Checks pixel, block copy, polygon and edge drawing against small pictures written out by hand
 * and against slower reference calculations kept here. Images mostly start in the paper colour, so
 * that an untouched pixel can be told from a drawn one. TakeDirty returns the changed rectangle
 * and resets it, so tests of that region call it once after setting up and again after drawing.
 * Random shapes come from fixed seeds, so that a failing shape comes up again on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "platform/raster/bit_blt.h"
#include "platform/raster/draw_edge.h"
#include "platform/raster/polygon.h"
#include "platform/raster/set_pixel.h"

namespace quorvels {
namespace {

// The three must differ from one another, or Picture could not tell them apart.
constexpr Pixel kPen = 0x0000FF;
constexpr Pixel kBrush = 0x00FF00;
constexpr Pixel kPaper = 0x777777;

// One character per pixel: 'o' pen, '#' brush, '.' paper, '?' anything else.
std::vector<std::string> Picture(const Image& image) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < image.height(); ++y) {
    std::string row;
    for (int32_t x = 0; x < image.width(); ++x) {
      const Pixel p = image.at(x, y);
      row += p == kPen ? 'o' : p == kBrush ? '#' : p == kPaper ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(SetPixel, TakesAColourReferenceAndClips) {
  Image image(3, 2, kBlack);
  image.TakeDirty();
  // A Windows colour reference has red in its low byte, here 0x563412, while the image has red in
  // the high one. A missed swap would show as 0x563412.
  SetPixel(image, 1, 1, PackColorRef(0x12, 0x34, 0x56));
  EXPECT_EQ(image.at(1, 1), 0x123456u);
  EXPECT_EQ(image.TakeDirty(), (PixelRect{1, 1, 2, 2}));
  // One past the right edge, one before the left and one past the bottom: each must leave the
  // pixels and the changed region alone.
  SetPixel(image, 3, 0, 0xFFFFFF);
  SetPixel(image, -1, 0, 0xFFFFFF);
  SetPixel(image, 0, 2, 0xFFFFFF);
  EXPECT_TRUE(image.TakeDirty().Empty());
  Image expected(3, 2, kBlack);
  expected.at(1, 1) = 0x123456;
  EXPECT_EQ(image, expected) << "only the one pixel changed";
}

TEST(BitBlt, RasterOperationsOnOnePixel) {
  // With 0x0F0F0F over 0x123456, the and gives 0x020406 and the or 0x1F3F5F. The inverted source
  // must stay within 24 bits: 0xF0F0F0, not 0xFFF0F0F0.
  struct Case {
    RasterOp op;
    Pixel expected;
  } cases[] = {{RasterOp::SRCCOPY, 0x0F0F0F},
               {RasterOp::WHITENESS, 0xFFFFFF},
               {RasterOp::SRCAND, 0x020406},
               {RasterOp::NOTSRCCOPY, 0xF0F0F0},
               {RasterOp::SRCPAINT, 0x1F3F5F}};
  for (const Case& c : cases) {
    Image dest(1, 1, 0x123456);
    const Image source(1, 1, 0x0F0F0F);
    BitBlt(dest, 0, 0, 1, 1, source, 0, 0, c.op);
    EXPECT_EQ(dest.at(0, 0), c.expected) << std::hex << static_cast<uint32_t>(c.op);
  }
  // The enumerators carry the Windows raster operation codes, so their numbers are pinned as well
  // as their effect.
  EXPECT_EQ(static_cast<uint32_t>(RasterOp::SRCCOPY), 0x00CC0020u);
  EXPECT_EQ(static_cast<uint32_t>(RasterOp::WHITENESS), 0x00FF0062u);
  EXPECT_EQ(static_cast<uint32_t>(RasterOp::SRCAND), 0x008800C6u);
  EXPECT_EQ(static_cast<uint32_t>(RasterOp::NOTSRCCOPY), 0x00330008u);
  EXPECT_EQ(static_cast<uint32_t>(RasterOp::SRCPAINT), 0x00EE0086u);
}

// A source whose pixel value names its position.
Image Numbered(int32_t width, int32_t height) {
  Image image(width, height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Pixel (2, 1) becomes 0x103. The 1 keeps the first pixel from being zero, and values stay
      // distinct up to a width of 256.
      image.at(x, y) = static_cast<Pixel>(0x100 * y + x + 1);
    }
  }
  return image;
}

TEST(BitBlt, ClipsToDestinationAndSource) {
  const Image source = Numbered(3, 3);
  struct Case {
    int32_t x = 0, y = 0, cx = 0, cy = 0, xs = 0, ys = 0;
    PixelRect changed;  // in the 4 x 4 destination
  } cases[] = {
      {-1, -1, 3, 3, 0, 0, {0, 0, 2, 2}},  // hangs over the destination's top left
      {2, 2, 5, 5, 0, 0, {2, 2, 4, 4}},    // over its bottom right
      {0, 0, 4, 4, 1, 1, {0, 0, 2, 2}},    // the source runs out after two pixels
      {1, 1, 3, 3, -1, 0, {2, 1, 4, 4}},   // the source starts left of its image
      {0, 0, 0, 3, 0, 0, {}},              // empty block
      {5, 0, 2, 2, 0, 0, {}},              // wholly outside
  };
  for (const Case& c : cases) {
    Image dest(4, 4, kPaper);
    dest.TakeDirty();
    BitBlt(dest, c.x, c.y, c.cx, c.cy, source, c.xs, c.ys, RasterOp::SRCCOPY);
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 4; ++x) {
        const bool inside = x >= c.changed.left && x < c.changed.right && y >= c.changed.top &&
                            y < c.changed.bottom;
        // A destination pixel moves by the distance between the two corners: in the fourth case
        // (2, 1) reads source (2 - 1 - 1, 1 - 1 + 0), which is (0, 0). The source is read only
        // inside the expected rectangle, where that position exists.
        const Pixel expected = inside ? source.at(x - c.x + c.xs, y - c.y + c.ys) : kPaper;
        EXPECT_EQ(dest.at(x, y), expected)
            << "case at " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
    }
    // The empty and the outside block expect a default rectangle, so a copy that draws nothing
    // must not report a region either.
    EXPECT_EQ(dest.TakeDirty(), c.changed);
  }
}

TEST(BitBlt, OverlappingBlocksOfOneImage) {
  // Moving right or down spoils a copy that simply runs forwards, moving left or up one that runs
  // backwards, because pixels are overwritten before they are read. The shifts cover both.
  for (const auto& [dx, dy] : std::vector<std::pair<int, int>>{{1, 0}, {-1, 0}, {0, 1}, {1, -1}}) {
    Image image = Numbered(5, 4);
    const Image before = image;
    BitBlt(image, 1 + dx, 1 + dy, 3, 2, image, 1, 1, RasterOp::SRCCOPY);
    // Copying out of the untouched duplicate involves no overlap, so it gives the result to
    // expect.
    Image expected = before;
    BitBlt(expected, 1 + dx, 1 + dy, 3, 2, before, 1, 1, RasterOp::SRCCOPY);
    EXPECT_EQ(image, expected) << dx << "," << dy;
  }
  Image image = Numbered(3, 2);
  BitBlt(image, 0, 0, 3, 2, image, 0, 0, RasterOp::NOTSRCCOPY);
  // Source and destination are the same block here. Pixel (2, 1) held 0x103, and its inverse cut
  // to 24 bits is 0xFFFEFC.
  EXPECT_EQ(image.at(2, 1), ~Pixel{0x103} & kWhite);
}

Image PolygonPicture(int32_t width, int32_t height, const std::vector<POINT>& points) {
  Image image(width, height, kPaper);
  Polygon(image, points, kBrush, kPen);
  return image;
}

TEST(Polygon, SmallShapes) {
  // Both ends of an edge are drawn: the horizontal line from x = 1 to 6 shows six pixels. The
  // sliver does not repeat its first vertex, yet its closing edge appears as the 'o' at the left
  // of row 1.
  struct Case {
    const char* name;
    int32_t width, height;
    std::vector<POINT> points;
    std::vector<std::string> picture;
  } cases[] = {
      {"point", 5, 3, {{3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}}, {".....", "...o.", "....."}},
      {"horizontal line",
       8,
       3,
       {{1, 1}, {6, 1}, {6, 1}, {1, 1}, {1, 1}},
       {"........", ".oooooo.", "........"}},
      {"diagonal line", 4, 4, {{0, 0}, {3, 3}, {0, 0}}, {"o...", ".o..", "..o.", "...o"}},
      // Crossing edges: both triangles fill. A centre on a crossing belongs to the run that
      // starts there, so row 0's left triangle (0 to 0.5) holds no centre.
      {"self-crossing quadrilateral",
       7,
       7,
       {{0, 0}, {6, 6}, {6, 0}, {0, 6}, {0, 0}},
       {"o....#o", "oo..#oo", "o#o#o#o", "o#.o##o", "o.o.o#o", "oo...oo", "o.....o"}},
      {"thin sliver", 10, 3, {{0, 0}, {8, 1}, {0, 2}}, {"oooo......", "o###ooooo.", "ooooo....."}},
      {"square, clipped on the left",
       4,
       4,
       {{-2, 0}, {2, 0}, {2, 3}, {-2, 3}},
       {"ooo.", "##o.", "##o.", "ooo."}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Picture(PolygonPicture(c.width, c.height, c.points)), c.picture) << c.name;
  }
}

// Centre (x + 0.5, y + 0.5) is inside when an odd number of edges cross its row at or left of
// it; compared exactly, by cross products on doubled coordinates.
bool CentreInside(const std::vector<POINT>& points, int32_t x, int32_t y) {
  int crossings = 0;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const POINT a = points[k];
    const POINT b = points[(k + 1) % points.size()];
    // A horizontal edge lies on a whole y and a centre on a half, so it can never cross a row of
    // centres.
    if (a.y == b.y) {
      continue;
    }
    // Doubling keeps the halves whole: the centre of row 2 is at 5. Doubled vertices are even and
    // centres odd, so no vertex lies on a centre row and a vertex shared by two edges is not
    // counted twice.
    const int64_t yc2 = 2 * int64_t{y} + 1;
    if (!(2 * int64_t{std::min(a.y, b.y)} <= yc2 && yc2 < 2 * int64_t{std::max(a.y, b.y)})) {
      continue;
    }
    // crossing <= centre  <=>  (xc - xa)(yb - ya) >= (yc - ya)(xb - xa) when yb > ya.
    const int64_t lhs = (2 * int64_t{x} + 1 - 2 * int64_t{a.x}) * (b.y - a.y);
    const int64_t rhs = (yc2 - 2 * int64_t{a.y}) * (b.x - a.x);
    // For an edge going up, yb - ya is negative, which turns the comparison round. Edge (0, 0) to
    // (4, 4) and pixel (1, 1) give 12 on both sides: a centre exactly on the edge counts as
    // crossed.
    if (b.y > a.y ? lhs >= rhs : lhs <= rhs) {
      ++crossings;
    }
  }
  return crossings % 2 == 1;
}

TEST(Polygon, FillFollowsTheCentreRuleOnRandomShapes) {
  std::mt19937 gen(7);
  // The range reaches past the 12 x 12 image on every side, so many shapes are cut by its border.
  std::uniform_int_distribution<int32_t> coord(-4, 15);
  for (int shape = 0; shape < 400; ++shape) {
    std::vector<POINT> points(5);
    for (POINT& p : points) {
      p = {coord(gen), coord(gen)};
    }
    Image filled(12, 12, kPaper);
    // Spans are half open, x1 excluded, and must already be clipped to the bounds, because the
    // callback writes without a check of its own.
    FillPolygonSpans(points, filled.Bounds(), [&](int32_t y, int32_t x0, int32_t x1) {
      for (int32_t x = x0; x < x1; ++x) {
        filled.at(x, y) = kBrush;
      }
    });
    const Image full = PolygonPicture(12, 12, points);
    for (int32_t y = 0; y < 12; ++y) {
      for (int32_t x = 0; x < 12; ++x) {
        ASSERT_EQ(filled.at(x, y) == kBrush, CentreInside(points, x, y))
            << "shape " << shape << " pixel " << x << "," << y;
        // The outline goes over the fill; nothing else is drawn.
        const Pixel p = full.at(x, y);
        ASSERT_TRUE(p == kPen || p == filled.at(x, y)) << "shape " << shape;
      }
    }
  }
}

TEST(Polygon, ClippedRasterisationMatchesTheWholeOne) {
  const std::vector<POINT> points{{-3, 2}, {14, -5}, {9, 13}, {2, 6}, {-3, 2}};
  // The polygon reaches past the image on all four sides and the clip lies well within it.
  // Clipping may only leave pixels out; it must not shift an edge that enters the clip from
  // outside.
  const PixelRect clip{3, 1, 8, 9};
  Image whole(12, 12, kPaper);
  Polygon(whole, points, kBrush, kPen);
  Image part(12, 12, kPaper);
  FillPolygonSpans(points, clip, [&](int32_t y, int32_t x0, int32_t x1) {
    for (int32_t x = x0; x < x1; ++x) {
      part.at(x, y) = kBrush;
    }
  });
  // The outline has to come after the fill, as in the whole picture, or the fill would cover pen
  // pixels.
  TracePolygonOutline(points, clip, [&](int32_t x, int32_t y) { part.at(x, y) = kPen; });
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 12; ++x) {
      const bool in_clip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
      EXPECT_EQ(part.at(x, y), in_clip ? whole.at(x, y) : kPaper) << x << "," << y;
    }
  }
}

// The runs hold exactly the plotted pixels, within the clip, each run inside one row: random
// shapes around a clip that cuts some of them (steep, shallow and self-crossing edges alike).
TEST(Polygon, OutlineRunsCoverExactlyThePlottedPixels) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int32_t> coord(-6, 30);
  const PixelRect clips[] = {{0, 0, 24, 24}, {3, 2, 17, 20}};
  for (int shape = 0; shape < 300; ++shape) {
    std::vector<POINT> points(5);
    for (POINT& p : points) p = {coord(gen), coord(gen)};
    // Closing the list leaves four edges and one of no length.
    points.back() = points.front();
    for (const PixelRect& clip : clips) {
      Image plotted(24, 24, kPaper);
      TracePolygonOutline(points, clip, [&](int32_t x, int32_t y) { plotted.at(x, y) = kPen; });
      Image runs(24, 24, kPaper);
      TracePolygonOutlineRuns(points, clip, [&](int32_t y, int32_t x0, int32_t x1) {
        // A failed ASSERT leaves only the callback, not the test. The range is checked before the
        // loop so that a bad run never reaches the images.
        ASSERT_LT(x0, x1);
        ASSERT_TRUE(y >= clip.top && y < clip.bottom && x0 >= clip.left && x1 <= clip.right)
            << "shape " << shape << " run " << y << ":" << x0 << "-" << x1;
        for (int32_t x = x0; x < x1; ++x) {
          ASSERT_EQ(plotted.at(x, y), kPen) << "shape " << shape << " pixel " << x << "," << y;
          runs.at(x, y) = kPen;
        }
      });
      // The callback has shown that the runs add nothing; this shows that they miss nothing.
      ASSERT_EQ(runs, plotted) << "shape " << shape;
    }
  }
}

// The crossing rule computed afresh for every row, one division per edge and row: what the
// row-by-row walk of FillPolygonSpans must give exactly.
std::vector<std::array<int32_t, 3>> SpansByDivision(const std::vector<POINT>& points,
                                                    const PixelRect& clip) {
  std::vector<std::array<int32_t, 3>> spans;
  int64_t min_y = points[0].y;
  int64_t max_y = points[0].y;
  for (const POINT& p : points) {
    min_y = std::min<int64_t>(min_y, p.y);
    max_y = std::max<int64_t>(max_y, p.y);
  }
  // The last row is max_y - 1, since the centre of row max_y already lies below the lowest vertex.
  for (int64_t y = std::max<int64_t>(min_y, clip.top); y < std::min<int64_t>(max_y, clip.bottom);
       ++y) {
    std::vector<int64_t> starts;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const POINT a = points[k];
      const POINT b = points[(k + 1) % points.size()];
      if (a.y == b.y || y < std::min(a.y, b.y) || y >= std::max(a.y, b.y)) continue;
      const int64_t d = int64_t{b.y} - a.y;
      // The first column whose centre is at or right of the crossing is num / den rounded up. Edge
      // (0, 0) to (2, 4) in row 1 gives 2 / 8, so column 1: the crossing is at 0.75, past the
      // centre of column 0 at 0.5.
      int64_t num = (2 * int64_t{a.x} - 1) * d + (2 * y + 1 - 2 * int64_t{a.y}) * (b.x - a.x);
      int64_t den = 2 * d;
      // With den positive, the sign of num alone tells the sign of the quotient, which the
      // rounding relies on.
      if (den < 0) {
        num = -num;
        den = -den;
      }
      const int64_t q = num / den;
      // Division cuts towards zero, which already rounds a negative quotient up: -2 / 8 gives 0.
      // Only a positive one with a remainder needs the 1.
      starts.push_back((num % den != 0 && num > 0) ? q + 1 : q);
    }
    // A closed outline crosses a row an even number of times, so sorted crossings pair up as start
    // and end of each run.
    std::sort(starts.begin(), starts.end());
    for (std::size_t k = 0; k + 1 < starts.size(); k += 2) {
      const int64_t x0 = std::max<int64_t>(starts[k], clip.left);
      const int64_t x1 = std::min<int64_t>(starts[k + 1], clip.right);
      // Pairs that meet in one column or are clipped away give no span. The walk must drop them
      // too, as the lists are compared entry by entry, order included.
      if (x0 < x1) {
        spans.push_back(
            {static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1)});
      }
    }
  }
  return spans;
}

TEST(Polygon, RowByRowWalkMatchesTheDivisionOnLargeShapes) {
  std::mt19937 gen(11);
  struct Range {
    int32_t coordinate;  // vertices within +-coordinate
    int32_t clip;        // clip corners within +-clip
  } ranges[] = {{40, 30}, {3000, 2000}, {1 << 27, 4000}};
  // In the largest range the products reach about 2 to the 56th, far beyond 32 bits but within the
  // 64 used by the reference.
  for (const Range& range : ranges) {
    std::uniform_int_distribution<int32_t> coord(-range.coordinate, range.coordinate);
    std::uniform_int_distribution<int32_t> corner(-range.clip, range.clip);
    for (int shape = 0; shape < 300; ++shape) {
      std::vector<POINT> points(5);
      for (POINT& p : points) p = {coord(gen), coord(gen)};
      if (shape % 2 == 0) points[4] = points[0];  // closed, as the band is
      const int32_t x0 = corner(gen);
      const int32_t y0 = corner(gen);
      // The added 1 keeps the clip at least one pixel wide and high.
      const PixelRect clip{x0, y0, x0 + 1 + std::abs(corner(gen)), y0 + 1 + std::abs(corner(gen))};
      std::vector<std::array<int32_t, 3>> walked;
      FillPolygonSpans(points, clip, [&](int32_t y, int32_t a, int32_t b) {
        walked.push_back({y, a, b});
      });
      ASSERT_EQ(walked, SpansByDivision(points, clip))
          << "range " << range.coordinate << " shape " << shape;
    }
  }
}

TEST(Polygon, RejectsCoordinatesBeyondTheArithmeticsRange) {
  Image image(4, 4, kPaper);
  // One past 2 to the 28th is refused, and before the first pixel is drawn; exactly that value,
  // with either sign, is still accepted below.
  const std::vector<POINT> huge{{0, 0}, {(1 << 28) + 1, 0}, {0, 3}};
  EXPECT_THROW(Polygon(image, huge, kBrush, kPen), std::out_of_range);
  EXPECT_EQ(image, Image(4, 4, kPaper)) << "nothing drawn";
  const std::vector<POINT> edge{{0, 0}, {1 << 28, -(1 << 28)}, {0, 3}};
  EXPECT_NO_THROW(FillPolygonSpans(edge, image.Bounds(), [](int32_t, int32_t, int32_t) {}));
}

TEST(DrawEdge, EtchedRectangle) {
  Image image(6, 5, kPaper);
  image.TakeDirty();
  // Two frames of 4 x 3 pixels, the shadow from (0, 0) and the highlight from (1, 1). In row 2 the
  // shadow's bottom side shows between the highlight's two sides. Right and bottom are excluded,
  // so column 5 and row 4 stay paper.
  DrawEdge(image, {0, 0, 5, 4}, EDGE_ETCHED, BF_RECT, ColorRefFromPixel(kPen),
           ColorRefFromPixel(kBrush));
  // 'o' shadow, '#' highlight drawn over it.
  EXPECT_EQ(Picture(image),
            (std::vector<std::string>{"oooo..", "o####.", "o#oo#.", ".####.", "......"}));
  EXPECT_EQ(image.TakeDirty(), (PixelRect{0, 0, 5, 4}));
  EXPECT_THROW(DrawEdge(image, {0, 0, 5, 4}, 10, BF_RECT, 0, 0), std::invalid_argument);
}

}  // namespace
}  // namespace quorvels
