// An image over memory that a backend provides: drawing lands in that memory, a fresh black
// store is not written before it is drawn on, and copies never share it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/raster/image.h"
#include "platform/raster/set_pixel.h"

namespace quorvels {
namespace {

constexpr Pixel kUntouched = 0xDEADBE;  // what the store holds before the image writes

// Backend memory as a test sees it: its pixels stay readable after the image let it go, and
// it says whether it was released.
struct StoreView {
  std::vector<Pixel> pixels;
  bool released = false;
};

class FakeStore : public PixelStore {
 public:
  FakeStore(StoreView& view, std::size_t count, bool starts_black)
      : view_(view), starts_black_(starts_black) {
    view_.pixels.assign(count, kUntouched);
  }
  ~FakeStore() override { view_.released = true; }
  Pixel* Data() override { return view_.pixels.data(); }
  std::size_t Size() const override { return view_.pixels.size(); }
  bool StartsBlack() const override { return starts_black_; }

 private:
  StoreView& view_;
  bool starts_black_;
};

TEST(PixelStore, DrawingLandsInTheStoresMemory) {
  StoreView view;
  Image image(4, 3, 0x112233, std::make_unique<FakeStore>(view, 12, false));
  SetPixel(image, 2, 1, PackColorRef(0x12, 0x34, 0x56));
  EXPECT_EQ(view.pixels.at(1 * 4 + 2), 0x123456u);
  EXPECT_EQ(view.pixels.at(0), 0x112233u);
  EXPECT_EQ(image.Row(1), view.pixels.data() + 4);
}

TEST(PixelStore, AFreshImageWritesEachPixelOnlyWhenItMust) {
  struct Case {
    bool starts_black;
    Pixel fill;
    Pixel expected;  // what the store's memory holds after the image was made
  } cases[] = {
      {true, kBlack, kUntouched},  // already black: no page is touched
      {true, 0x00FF00, 0x00FF00},
      {false, kBlack, kBlack},
      {false, 0x00FF00, 0x00FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.starts_black) + " " + std::to_string(c.fill));
    StoreView made;
    const Image image(5, 2, c.fill, std::make_unique<FakeStore>(made, 10, c.starts_black));
    for (Pixel p : made.pixels) EXPECT_EQ(p, c.expected);

    // Resizing into a fresh store follows the same rule for the new pixels. The view outlives
    // the image, whose store reports its release into it.
    StoreView resized;
    Image grown(1, 1, 0x0000FF);
    grown.Resize(5, 2, c.fill, std::make_unique<FakeStore>(resized, 10, c.starts_black));
    EXPECT_EQ(resized.pixels.at(0), 0x0000FFu) << "the kept pixel";
    for (std::size_t i = 1; i < resized.pixels.size(); ++i) {
      EXPECT_EQ(resized.pixels.at(i), c.expected) << i;
    }
  }
}

TEST(PixelStore, ResizingKeepsTheOverlapAndLetsTheOldStoreGo) {
  StoreView first;
  Image image(3, 2, 0x000001, std::make_unique<FakeStore>(first, 6, true));
  image.at(2, 1) = 0x000002;
  image.TakeDirty();
  StoreView second;
  image.Resize(2, 3, 0x000003, std::make_unique<FakeStore>(second, 6, true));
  EXPECT_TRUE(first.released);
  EXPECT_FALSE(second.released);
  const std::vector<Pixel> expected{0x000001, 0x000001,   // row 0 kept
                                    0x000001, 0x000001,   // row 1 kept up to the new width
                                    0x000003, 0x000003};  // row 2 new
  EXPECT_EQ(second.pixels, expected);
  EXPECT_EQ(image.TakeDirty(), image.Bounds());

  // Without a store the pixels go to the heap.
  image.Resize(4, 1, 0x000004);
  EXPECT_TRUE(second.released);
  EXPECT_EQ(image.at(0, 0), 0x000001u);
  EXPECT_EQ(image.at(3, 0), 0x000004u);
}

TEST(PixelStore, ACopyIsOnTheHeapAndSharesNothing) {
  StoreView view;
  Image image(2, 2, 0x0000AA, std::make_unique<FakeStore>(view, 4, false));
  Image copy = image;
  EXPECT_NE(copy.Store(), image.Store());
  EXPECT_EQ(copy, image);
  copy.at(0, 0) = 0x0000BB;
  EXPECT_EQ(view.pixels.at(0), 0x0000AAu);
  EXPECT_FALSE(copy == image);

  // Moving hands the store over without a copy.
  const PixelStore* store = image.Store();
  Image moved = std::move(image);
  EXPECT_EQ(moved.Store(), store);
  EXPECT_FALSE(view.released);
}

TEST(PixelStore, AStoreTooSmallForTheImageIsRefused) {
  StoreView view;
  EXPECT_THROW(Image(3, 3, kBlack, std::make_unique<FakeStore>(view, 8, true)),
               std::invalid_argument);
  Image image(1, 1);
  StoreView small;
  EXPECT_THROW(image.Resize(2, 2, kBlack, std::make_unique<FakeStore>(small, 3, true)),
               std::invalid_argument);
  EXPECT_EQ(image.width(), 1) << "a refused resize leaves the image as it was";
}

}  // namespace
}  // namespace quorvels
