#include "app/snapshot_renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "app/snapshot_target.h"
#include "platform/sim/sim_platform.h"
#include "platform/store/memory_store.h"
#include "platform/ui/standard_random.h"
#include "render/run_pattern.h"
#include "settings/app.h"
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

// A snapshot target whose refreshes are counted.
class CountedSnapshotTarget : public SnapshotTarget {
 public:
  using SnapshotTarget::SnapshotTarget;
  void Refresh() override {
    ++refreshes;
    SnapshotTarget::Refresh();
  }
  int64_t refreshes = 0;
};

// Where the screen reports a rate, the renderer joins the refreshes of steps that come faster
// than it: the passes are still the steps drawn, not the refreshes, so the picture is the one
// drawn without joining.
TEST_F(SnapshotRendererTest, PassesCountStepsHoweverRefreshesAreJoined) {
  Store("Speed", "9");  // steps 1 ms apart, far under a 60 Hz period
  struct Run {
    Image image;
    int64_t steps = 0;
    int64_t refreshes = 0;
  };
  const auto draw = [&](double refresh_hz) {
    sim::SimPlatform sim;
    FixedSeedRandom random(11);  // the renderer's reseed starts the same sequence each run
    sim.random.Use(random);
    sim.desktop.SetScreen({160, 90, 15.0, 15.0, refresh_hz});
    sim.events.SetTimeLimitAfter(10 * 60 * 1000);
    App app(sim.platform, store_);
    CountedSnapshotTarget target(sim.platform, app.settings, 160, 90, 2);
    target.SetBackColor(0);
    RunPattern(RenderContextOf(app), target);
    return Run{target.image(), target.StepsDrawn(), target.refreshes};
  };
  const Run unjoined = draw(0);
  const Run joined = draw(60);
  EXPECT_EQ(unjoined.refreshes, unjoined.steps);
  EXPECT_LT(joined.refreshes, joined.steps / 2) << "the refreshes were not joined";
  EXPECT_EQ(joined.steps, unjoined.steps);
  EXPECT_TRUE(joined.image == unjoined.image);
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
