#include "app/snapshot_renderer.h"

#include <stdexcept>
#include <string>

#include "app/snapshot_target.h"
#include "platform/sim/sim_platform.h"
#include "platform/ui/standard_random.h"
#include "render/random_back_color.h"
#include "render/run_pattern.h"
#include "settings/app.h"

namespace quorvels {

SnapshotResult RenderSnapshot(const SnapshotRequest& request, SettingsStore& store) {
  sim::SimPlatform sim;
  // The renderer reseeds from the clock as it starts; a fixed seed makes that a restart of the
  // same sequence, so the picture depends on the seed alone (the sim clock is virtual too).
  FixedSeedRandom random(request.seed);
  // The saver takes its first background before the renderer reseeds, from another point of
  // the sequence; a stream of its own, also fixed by the seed, keeps the first background from
  // repeating the renderer's first draws.
  constexpr uint32_t kBackgroundStream = 0x9E3779B9u;
  StandardRandom background_random(request.seed ^ kBackgroundStream);
  constexpr double kTwipsPerPixel = 15.0;
  sim.desktop.SetScreen({request.width, request.height, kTwipsPerPixel, kTwipsPerPixel});

  App app(sim.platform, store);
  SnapshotTarget target(sim.platform, app.settings, request.width, request.height, request.passes);
  sim.random.Use(background_random);
  target.SetBackColor(RandomBackColor(sim.platform.random));
  sim.random.Use(random);
  RunPattern(RenderContextOf(app), target);
  if (target.StepsDrawn() < target.StepsWanted()) {
    throw std::runtime_error("the renderer stopped after " + std::to_string(target.StepsDrawn()) +
                             " of " + std::to_string(target.StepsWanted()) + " steps");
  }
  return {target.image(), target.StepsDrawn()};
}

}  // namespace quorvels
