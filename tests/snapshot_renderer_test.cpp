/*
 * Renders small snapshots from an in-memory settings store and checks the resulting image and step
 * count. A test first writes the settings it cares about as text, then renders with a size, a
 * number of passes and a seed. Rendering reads that store and may also write to it, since it
 * replaces bad values with repaired ones.
 */
#include "app/snapshot_renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/store/memory_store.h"
#include "settings/settings.h"

namespace quorvels {
namespace {

class SnapshotRendererTest : public ::testing::Test {
 protected:
  void Store(const char* name, const char* text) {
    store_.WriteSetting(kStoreApplication, kStoreSection, name, text);
  }
  SnapshotResult Render(int32_t width, int32_t height, int32_t passes, uint32_t seed) {
    return RenderSnapshot({width, height, passes, seed}, store_);
  }

  // New for each test but shared by the renders within one, so a stored setting holds until it is
  // overwritten.
  MemoryStore store_;
};

TEST_F(SnapshotRendererTest, SameSeedSamePixelsOtherSeedOtherPixels) {
  const SnapshotResult a = Render(160, 90, 3, 7);
  const SnapshotResult b = Render(160, 90, 3, 7);
  const SnapshotResult c = Render(160, 90, 3, 8);
  EXPECT_EQ(a.image.width(), 160);
  EXPECT_EQ(a.image.height(), 90);
  EXPECT_TRUE(a.image == b.image);
  EXPECT_FALSE(a.image == c.image);
}

TEST_F(SnapshotRendererTest, StopsAfterExactlyThePassesAsked) {
  struct Case {
    const char* smoothness;
    int32_t passes;
    // Five steps per unit of smoothness in each pass: 12 gives 60, and two passes make 120.
    int64_t steps;
  } cases[] = {{"5", 1, 25}, {"5", 4, 100}, {"12", 2, 120}, {"24", 3, 360}};
  for (const Case& c : cases) {
    Store("Smoothness", c.smoothness);
    EXPECT_EQ(Render(64, 48, c.passes, 1).steps, c.steps) << c.smoothness << " " << c.passes;
  }
}

TEST_F(SnapshotRendererTest, EachPassChangesThePicture) {
  Store("ClearFreq", "0");  // no clear may wipe out a pass
  // Both renders use the same seed, so the second pass alone accounts for a difference.
  const Image one = Render(120, 80, 1, 3).image;
  const Image two = Render(120, 80, 2, 3).image;
  EXPECT_FALSE(one == two);
  std::set<Pixel> colours(one.Pixels().begin(), one.Pixels().end());
  EXPECT_GT(colours.size(), 2u) << "one pass already shows a grainy pattern";
}

// The image is ignored; only what the render leaves in the store counts.
TEST_F(SnapshotRendererTest, BadStoredSettingsAreRepairedInTheStore) {
  Store("Speed", "10");
  Store("MinSize", "2.5");
  Render(32, 24, 1, 1);
  EXPECT_EQ(store_.ReadSetting(kStoreApplication, kStoreSection, "Speed", ""), "5");
  EXPECT_EQ(store_.ReadSetting(kStoreApplication, kStoreSection, "MinSize", ""), "8");
}

}  // namespace
}  // namespace quorvels
