// What an image says changed: the bounding region, and the finer parts a backend presents.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/raster/image.h"
#include "platform/raster/polygon.h"

namespace quorvels {
namespace {

int64_t Area(const std::vector<PixelRect>& parts) {
  int64_t area = 0;
  for (const PixelRect& r : parts) area += int64_t{r.Width()} * r.Height();
  return area;
}

bool Covered(const std::vector<PixelRect>& parts, int32_t x, int32_t y) {
  for (const PixelRect& r : parts) {
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

TEST(ImageDirty, PartsHoldEveryChangedPixelOfASlantedBandAndLittleElse) {
  Image image(400, 300);
  image.TakeDirty();
  // A thin band from the top left to the bottom right, marked span by span as the reveal
  // does; its box is the whole image.
  const std::vector<POINT> band{{0, 0}, {12, 0}, {399, 299}, {387, 299}, {0, 0}};
  std::vector<std::vector<bool>> changed(300, std::vector<bool>(400, false));
  image.MarkDirtyBounds(image.Bounds());
  FillPolygonSpans(band, image.Bounds(), [&](int32_t y, int32_t x0, int32_t x1) {
    for (int32_t x = x0; x < x1; ++x) changed[y][x] = true;
    image.MarkDirtySpan(y, x0, x1);
  });
  const std::vector<PixelRect> parts = image.DirtyParts();
  for (int32_t y = 0; y < 300; ++y) {
    for (int32_t x = 0; x < 400; ++x) {
      if (changed[y][x]) {
        ASSERT_TRUE(Covered(parts, x, y)) << x << "," << y;
      }
    }
  }
  for (const PixelRect& r : parts) EXPECT_EQ(r.Intersect(image.Dirty()), r);
  EXPECT_LT(Area(parts) * 4, int64_t{400} * 300) << "a quarter of the box or less";
  EXPECT_EQ(image.TakeDirty(), image.Bounds()) << "the region itself is the box, as before";
  EXPECT_TRUE(image.DirtyParts().empty());
}

TEST(ImageDirty, JoinedStripsCoverLittleMoreThanTheStripsThemselves) {
  // Many steps' bands shown at once: a staircase of strips, each a little right of the one
  // above. Joining each strip onto the part above would end in one wide rectangle, most of
  // it unchanged; the parts stay within a quarter more than the strips' own area.
  constexpr int32_t kStrips = 20;
  Image image(400, kStrips * Image::kStripRows);
  image.TakeDirty();
  image.MarkDirtyBounds(image.Bounds());
  int64_t strips_area = 0;
  for (int32_t s = 0; s < kStrips; ++s) {
    for (int32_t y = s * Image::kStripRows; y < (s + 1) * Image::kStripRows; ++y) {
      image.MarkDirtySpan(y, 4 * s, 4 * s + 40);
    }
    strips_area += int64_t{40} * Image::kStripRows;
  }
  const std::vector<PixelRect> parts = image.DirtyParts();
  for (int32_t s = 0; s < kStrips; ++s) {
    for (int32_t x = 4 * s; x < 4 * s + 40; ++x) {
      ASSERT_TRUE(Covered(parts, x, s * Image::kStripRows)) << x << " in strip " << s;
      ASSERT_TRUE(Covered(parts, x, (s + 1) * Image::kStripRows - 1)) << x << " in strip " << s;
    }
  }
  EXPECT_LE(Area(parts) * 4, strips_area * 5);
  EXPECT_LT(parts.size(), static_cast<std::size_t>(kStrips)) << "near strips are still joined";
}

TEST(ImageDirty, RectanglesMarkTheirStripsWhole) {
  struct Case {
    PixelRect marked;
    std::vector<PixelRect> parts;
  } cases[] = {
      {{5, 3, 9, 4}, {{5, 3, 9, 4}}},          // within one strip: the rectangle itself
      {{0, 0, 64, 48}, {{0, 0, 64, 48}}},      // the whole image: one part
      {{10, 14, 20, 40}, {{10, 14, 20, 40}}},  // over three strips, joined
      {{-5, -5, 3, 2}, {{0, 0, 3, 2}}},        // clipped to the image
      {{70, 10, 90, 12}, {}},                  // outside: nothing
  };
  for (const Case& c : cases) {
    Image image(64, 48);
    image.TakeDirty();
    image.MarkDirty(c.marked);
    EXPECT_EQ(image.DirtyParts(), c.parts);
  }
  // Two changes far apart in different strips stay two parts, each a strip of rows high
  // within the region.
  Image image(64, 48);
  image.TakeDirty();
  image.MarkDirty({0, 0, 2, 2});
  image.MarkDirty({60, 40, 62, 42});
  EXPECT_EQ(image.DirtyParts(), (std::vector<PixelRect>{{0, 0, 2, 16}, {60, 32, 62, 42}}));
  EXPECT_EQ(image.Dirty(), (PixelRect{0, 0, 62, 42}));
}

TEST(ImageDirty, WhatAWindowPresentsOfARegion) {
  // Two changes far apart: the changed region is their box, but a present of just that region
  // sends the two strips; any other region (a repaint of part of the window) goes whole.
  Image image(64, 48);
  image.TakeDirty();
  image.MarkDirty({0, 0, 2, 2});
  image.MarkDirty({60, 40, 62, 42});
  const struct {
    PixelRect region;
    std::vector<PixelRect> parts;
  } cases[] = {
      {{0, 0, 62, 42}, {{0, 0, 2, 16}, {60, 32, 62, 42}}},
      {{0, 0, 64, 48}, {{0, 0, 64, 48}}},
      {{10, 10, 20, 20}, {{10, 10, 20, 20}}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(image.PartsToPresent(c.region), c.parts);
}

TEST(ImageDirty, AFreshOrResizedImageIsWhollyChanged) {
  Image image(30, 20, 0x123456);
  EXPECT_EQ(image.DirtyParts(), (std::vector<PixelRect>{{0, 0, 30, 20}}));
  image.TakeDirty();
  image.Resize(40, 10, 0x123456);
  EXPECT_EQ(image.DirtyParts(), (std::vector<PixelRect>{{0, 0, 40, 10}}));
}

// Spans of one row, as a drawing marks them.
struct Span {
  int32_t y, x0, x1;
};

// Shapes a present meets: slanted bands of many steps, thin lines, scattered dots.
std::vector<Span> ShapeSpans(int shape, int32_t width, int32_t height) {
  std::vector<Span> spans;
  uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int32_t y = 0; y < height; ++y) {
    switch (shape) {
      case 0:  // a band slanting right, 25 pixels a row
        spans.push_back({y, y / 2, y / 2 + 25});
        break;
      case 1:  // a steep band slanting left
        spans.push_back({y, width - 30 - y / 8, width - y / 8});
        break;
      case 2:  // a vertical line of one pixel
        spans.push_back({y, 77, 78});
        break;
      case 3:  // two bands far apart in the same rows
        if (y % 3 != 0) {
          spans.push_back({y, 10 + y / 4, 40 + y / 4});
          spans.push_back({y, width - 40 - y / 4, width - 10 - y / 4});
        }
        break;
      case 4:  // a wedge that widens downward, then gaps of unchanged rows
        if ((y / 40) % 2 == 0) spans.push_back({y, 100 - y / 3, 100 + y / 3 + 1});
        break;
      case 5:  // scattered short spans
        if (next() % 4 == 0) {
          const int32_t x = static_cast<int32_t>(next() % static_cast<uint32_t>(width - 20));
          spans.push_back({y, x, x + 1 + static_cast<int32_t>(next() % 19)});
        }
        break;
      default:  // whole rows
        spans.push_back({y, 0, width});
    }
  }
  return spans;
}

// What a cover costs a server: its pixels and a request per part.
int64_t Cost(const std::vector<PixelRect>& parts, int64_t part_cost) {
  return Area(parts) + part_cost * static_cast<int64_t>(parts.size());
}

TEST(ImageDirty, PartsOfEveryShapeHoldItsPixelsAndCostNoMoreThanItsStripsAlone) {
  constexpr int32_t kWidth = 300;
  constexpr int32_t kHeight = 250;
  for (int shape = 0; shape <= 6; ++shape) {
    for (const int64_t part_cost : {int64_t{0}, int64_t{1024}, Image::kPartCost, int64_t{50000}}) {
      SCOPED_TRACE(::testing::Message() << "shape " << shape << ", part cost " << part_cost);
      Image image(kWidth, kHeight);
      image.TakeDirty();
      image.MarkDirtyBounds(image.Bounds());
      std::vector<std::vector<bool>> changed(kHeight, std::vector<bool>(kWidth, false));
      // Each strip alone, as wide as what changed in it: the cover with no joins.
      std::vector<PixelRect> strips(kHeight / Image::kStripRows + 1);
      for (const Span& s : ShapeSpans(shape, kWidth, kHeight)) {
        image.MarkDirtySpan(s.y, s.x0, s.x1);
        for (int32_t x = s.x0; x < s.x1; ++x) changed[s.y][x] = true;
        const int32_t strip = s.y / Image::kStripRows;
        strips[strip] =
            strips[strip].Union(PixelRect{s.x0, strip * Image::kStripRows, s.x1,
                                          std::min(kHeight, (strip + 1) * Image::kStripRows)});
      }
      std::erase_if(strips, [](const PixelRect& r) { return r.Empty(); });
      const std::vector<PixelRect> parts = image.DirtyParts(part_cost);
      for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
          if (changed[y][x]) {
            ASSERT_TRUE(Covered(parts, x, y)) << x << "," << y;
          }
        }
      }
      for (const PixelRect& r : parts) {
        EXPECT_EQ(r.Intersect(image.Bounds()), r);
        for (const PixelRect& o : parts) {
          if (&o != &r) {
            EXPECT_TRUE(r.Intersect(o).Empty()) << "parts overlap: sent twice";
          }
        }
      }
      EXPECT_LE(Area(parts) * 4, Area(strips) * 5) << "a quarter over the strips at most";
      EXPECT_LE(Cost(parts, part_cost), Cost(strips, part_cost));
      if (part_cost == 0) {
        EXPECT_EQ(Area(parts), Area(strips)) << "no join adds a pixel";
      }
    }
  }
}

TEST(ImageDirty, ADearerRequestMeansFewerParts) {
  Image image(300, 250);
  image.TakeDirty();
  image.MarkDirtyBounds(image.Bounds());
  for (const Span& s : ShapeSpans(1, 300, 250)) image.MarkDirtySpan(s.y, s.x0, s.x1);
  const std::size_t cheap = image.DirtyParts(0).size();
  const std::size_t dear = image.DirtyParts(50000).size();
  EXPECT_EQ(cheap, static_cast<std::size_t>((250 + Image::kStripRows - 1) / Image::kStripRows));
  EXPECT_LT(dear, cheap);
}

// The screen of a backend that paints a presentation as told: the fill first, then the parts
// copied from the image.
void Show(const Image& image, const Image::Presentation& shown, Image& screen) {
  if (shown.fill) {
    for (int32_t y = 0; y < screen.height(); ++y) {
      std::fill(screen.Row(y), screen.Row(y) + screen.width(), *shown.fill);
    }
  }
  for (const PixelRect& part : shown.parts) {
    for (int32_t y = part.top; y < part.bottom; ++y) {
      std::copy(image.Row(y) + part.left, image.Row(y) + part.right, screen.Row(y) + part.left);
    }
  }
}

TEST(ImageDirty, AFillIsPresentedAsItsColourAndWhatWasDrawnOnIt) {
  Image image(64, 48, 0x112233);
  Image screen(64, 48, 0x999999);  // whatever the window held before
  const auto present = [&](const char* moment) {
    SCOPED_TRACE(moment);
    Image::Presentation shown = image.PresentationOf(image.Dirty());
    Show(image, shown, screen);
    EXPECT_TRUE(screen == image) << "the screen shows the image";
    image.TakeDirty();
    return shown;
  };
  const auto draw = [&](int32_t y, int32_t x0, int32_t x1, Pixel color) {
    std::fill(image.Row(y) + x0, image.Row(y) + x1, color);
    image.MarkDirtySpan(y, x0, x1);
  };
  const auto first = present("a fresh image");
  EXPECT_EQ(first.fill, std::optional<Pixel>(0x112233));
  EXPECT_TRUE(first.parts.empty());

  image.MarkDirtyBounds({3, 5, 20, 7});
  draw(5, 3, 20, 0xAA0000);
  draw(6, 4, 9, 0xAA0000);
  const auto drawn = present("drawing alone");
  EXPECT_FALSE(drawn.fill);
  EXPECT_EQ(drawn.parts, (std::vector<PixelRect>{{3, 5, 20, 7}}));

  // Drawn, then cleared, then drawn again before one present: what was drawn before the clear
  // is gone, and only what came after is copied.
  draw(40, 0, 64, 0x00BB00);
  image.Fill(0x0000CC);
  image.MarkDirtyBounds({10, 30, 12, 33});
  for (int32_t y = 30; y < 33; ++y) draw(y, 10, 12, 0xDDDDDD);
  const auto cleared = present("a clear with a band on it");
  EXPECT_EQ(cleared.fill, std::optional<Pixel>(0x0000CC));
  EXPECT_EQ(cleared.parts, (std::vector<PixelRect>{{10, 16, 12, 48}})) << "its strips";

  // A backend without fills is given the whole image, as the clear changed all of it.
  image.Fill(0x0000CC);
  draw(1, 1, 2, 0x010101);
  EXPECT_EQ(image.PartsToPresent(image.Dirty()), (std::vector<PixelRect>{image.Bounds()}));
  EXPECT_EQ(image.DirtyParts(), (std::vector<PixelRect>{image.Bounds()}));
  // Nor is a region other than what changed (a repaint) ever a fill.
  const Image::Presentation part = image.PresentationOf({0, 0, 8, 8});
  EXPECT_FALSE(part.fill);
  EXPECT_EQ(part.parts, (std::vector<PixelRect>{{0, 0, 8, 8}}));
  present("a second clear");

  // A resize that keeps pixels of another colour is no fill; one of a uniform image is.
  draw(2, 0, 64, 0x445566);
  image.TakeDirty();
  Image grown = image;
  grown.Resize(80, 50, 0x0000CC);
  EXPECT_FALSE(grown.PresentationOf(grown.Dirty()).fill);
  EXPECT_EQ(grown.DirtyParts(), (std::vector<PixelRect>{grown.Bounds()}));
  Image plain(10, 10, 0x0000CC);
  plain.TakeDirty();
  plain.Resize(20, 5, 0x0000CC);
  EXPECT_EQ(plain.PresentationOf(plain.Dirty()).fill, std::optional<Pixel>(0x0000CC));
}

// Memory whose writes the test can undo behind the image's back, to see whether it writes.
class WatchedStore : public PixelStore {
 public:
  explicit WatchedStore(std::vector<Pixel>& pixels) : pixels_(pixels) {}
  Pixel* Data() override { return pixels_.data(); }
  std::size_t Size() const override { return pixels_.size(); }
  bool StartsBlack() const override { return false; }

 private:
  std::vector<Pixel>& pixels_;
};

TEST(ImageDirty, ASecondFillWithTheSameColourWritesNothingButStillCounts) {
  std::vector<Pixel> memory(6, 0);
  Image image(3, 2, kBlack, std::make_unique<WatchedStore>(memory));
  image.Fill(0x00AA00);
  image.TakeDirty();
  memory.at(4) = 0x111111;  // a mark only a write would remove
  image.Fill(0x00AA00);
  EXPECT_EQ(memory.at(4), 0x111111u) << "the image already held that colour";
  EXPECT_EQ(image.TakeDirty(), image.Bounds()) << "a fill is shown again all the same";

  // Drawing in between, or another colour, makes the fill write.
  image.Row(0)[0] = 0x000001;
  image.Fill(0x00AA00);
  EXPECT_EQ(memory.at(4), 0x00AA00u);
  memory.at(4) = 0x111111;
  image.Fill(0x0000BB);
  EXPECT_EQ(memory.at(4), 0x0000BBu);
  memory.at(4) = 0x111111;
  image.at(1, 1) = 0x000002;
  image.Fill(0x0000BB);
  EXPECT_EQ(memory.at(4), 0x0000BBu);
}

}  // namespace
}  // namespace quorvels
