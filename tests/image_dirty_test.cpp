// What an image says changed: the bounding region, and the finer parts a backend presents.
#include <gtest/gtest.h>

#include <memory>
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
