// The renderer's costs: one step (EvalStep and RevealBand), a wake-up's batch of steps, one
// MakePattern and a whole pass, for the production painter and the literal full-size one.
//
// The step benchmarks draw the same bands at every target size (curves made for a 640 x 480
// area from one seed), so they show what the target's size alone costs; the screen step
// benchmarks draw a screen's own bands, with warm and with cold memory.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "../tests/support/literal_painter.h"
#include "../tests/support/sim_target.h"
#include "platform/raster/polygon.h"
#include "platform/raster/polygon_rows.h"
#include "platform/sim/sim_platform.h"
#include "platform/ui/standard_random.h"
#include "render/band_geometry.h"
#include "render/pattern_painter.h"
#include "render/sweep_curves.h"

namespace quorvels {
namespace {

Settings BenchSettings(int16_t patch_size) {
  Settings s;
  s.Wiggliness = 4;
  s.SweepSteps = 60;
  s.MinSize = patch_size;
  s.MaxSize = patch_size;
  s.MinGrain = 3;
  s.MaxGrain = 13;
  s.MinContrast = 2;
  s.MaxContrast = 11;
  return s;
}

// The saver's default patch bounds, 8 to 70 pixels.
Settings ScreenSettings() {
  Settings s = BenchSettings(8);
  s.MaxSize = 70;
  return s;
}

template <typename Painter>
void BM_Step(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  Settings settings = BenchSettings(static_cast<int16_t>(state.range(2)));
  sim::SimPlatform sim;
  FixedSeedRandom random(17);
  sim.random.Use(random);
  testing::SimTarget target(sim, width, height);
  Painter painter;
  painter.CreateBuffers(target, width, height);
  painter.MakePattern(width, height, settings, random);
  SweepCurves curves;
  SeedCurves(curves, 640, 480, 1, settings, random);
  JoinCurves(curves, 640, 480, 1, target.hwnd(), settings, sim.platform);
  int32_t i = 0;
  for (auto _ : state) {
    EvalStep(curves, i, settings);
    painter.RevealBand(i, target, curves);
    benchmark::DoNotOptimize(target.hdc().Row(0));
    if (++i == settings.SweepSteps) {
      i = 0;
      JoinCurves(curves, 640, 480, 1, target.hwnd(), settings, sim.platform);
    }
  }
  painter.FreeBuffers();
}

template <typename Painter>
void BM_MakePattern(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  const Settings settings = BenchSettings(static_cast<int16_t>(state.range(2)));
  sim::SimPlatform sim;
  FixedSeedRandom random(5);
  testing::SimTarget target(sim, width, height);
  Painter painter;
  painter.CreateBuffers(target, width, height);
  for (auto _ : state) {
    painter.MakePattern(width, height, settings, random);
  }
  painter.FreeBuffers();
}

// A pass at the target's own size, with the default patch bounds: pattern, curves, 60 steps.
template <typename Painter>
void BM_Pass(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  Settings settings = ScreenSettings();
  sim::SimPlatform sim;
  FixedSeedRandom random(23);
  sim.random.Use(random);
  testing::SimTarget target(sim, width, height);
  Painter painter;
  painter.CreateBuffers(target, width, height);
  SweepCurves curves;
  SeedCurves(curves, width, height, 1, settings, random);
  for (auto _ : state) {
    painter.MakePattern(width, height, settings, random);
    JoinCurves(curves, width, height, 1, target.hwnd(), settings, sim.platform);
    for (int32_t i = 0; i < settings.SweepSteps; ++i) {
      EvalStep(curves, i, settings);
      painter.RevealBand(i, target, curves);
    }
    benchmark::DoNotOptimize(target.hdc().Row(0));
  }
  painter.FreeBuffers();
}

// A screen with the saver's default settings and curves at its own size, its picture's pages in
// place first so that no step pays for a page fault, and a buffer larger than the caches to
// flush them with, as at speed 9 between wake-ups, where the thread sleeps, the X server reads
// the picture and other work runs.
template <typename Painter>
struct ScreenScene {
  ScreenScene(int32_t w, int32_t h, bool cold)
      : width(w), height(h), target(sim, w, h), evict(cold ? std::size_t{96} << 20 : 0) {
    sim.random.Use(random);
    target.hdc().Fill(kWhite);
    target.hdc().TakeDirty();
    painter.CreateBuffers(target, width, height);
    SeedCurves(curves, width, height, 1, settings, random);
  }
  ~ScreenScene() { painter.FreeBuffers(); }
  ScreenScene(const ScreenScene&) = delete;
  ScreenScene& operator=(const ScreenScene&) = delete;

  void NewPass() {
    painter.MakePattern(width, height, settings, random);
    JoinCurves(curves, width, height, 1, target.hwnd(), settings, sim.platform);
  }
  void FlushCaches() {
    std::fill(evict.begin(), evict.end(), ++evict_fill);
    benchmark::DoNotOptimize(evict.data());
  }

  int32_t width;
  int32_t height;
  Settings settings = ScreenSettings();
  sim::SimPlatform sim;
  FixedSeedRandom random{23};
  testing::SimTarget target;
  Painter painter;
  SweepCurves curves;
  std::vector<char> evict;
  char evict_fill = 0;
};

// Steps as the saver makes them on a screen: the curves and default settings at the target's
// own size, so the pixels per step are the live ones (counters: pixels, rows and cache lines
// of the band). With cold = 1 the caches are flushed before every step by writing a buffer
// larger than them, as at speed 9, where a step comes every millisecond and the thread sleeps,
// the X server reads the picture and other work runs in between; only the step is timed.
template <typename Painter>
void BM_ScreenStep(benchmark::State& state) {
  ScreenScene<Painter> scene(static_cast<int32_t>(state.range(0)),
                             static_cast<int32_t>(state.range(1)), state.range(2) != 0);
  const Settings& settings = scene.settings;
  testing::SimTarget& target = scene.target;
  int32_t i = settings.SweepSteps;
  double pixels = 0.0;
  double rows = 0.0;
  double lines = 0.0;
  for (auto _ : state) {
    if (i == settings.SweepSteps) {
      i = 0;
      scene.NewPass();
    }
    scene.FlushCaches();
    const auto start = std::chrono::steady_clock::now();
    EvalStep(scene.curves, i, settings);
    scene.painter.RevealBand(i, target, scene.curves);
    benchmark::DoNotOptimize(target.hdc().Row(0));
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    target.hdc().TakeDirty();
    FillPolygonSpans(BandPoly(scene.curves, i), target.hdc().Bounds(),
                     [&](int32_t /*y*/, int32_t x0, int32_t x1) {
                       pixels += x1 - x0;
                       rows += 1.0;
                       // The 64-byte lines that hold the span's 4-byte pixels.
                       const int32_t first_line = x0 * 4 / 64;
                       const int32_t end_line = (x1 * 4 + 63) / 64;
                       lines += end_line - first_line;
                     });
    ++i;
  }
  const auto steps = static_cast<double>(state.iterations());
  state.counters["pixels"] = pixels / steps;
  state.counters["rows"] = rows / steps;
  state.counters["lines"] = lines / steps;
}

// A wake-up at speed 9: the steps due in one display period (about 17 at 1 ms a step) made
// back to back after the caches are flushed, timed together. Batches start at steps 0, 17
// and 34 of each pass, so that none holds a new pattern; counters per batch.
template <typename Painter>
void BM_ScreenBatch(benchmark::State& state) {
  constexpr int32_t kBatch = 17;
  ScreenScene<Painter> scene(static_cast<int32_t>(state.range(0)),
                             static_cast<int32_t>(state.range(1)), true);
  const Settings& settings = scene.settings;
  testing::SimTarget& target = scene.target;
  int32_t i = settings.SweepSteps;
  double pixels = 0.0;
  for (auto _ : state) {
    if (i + kBatch > settings.SweepSteps) {
      i = 0;
      scene.NewPass();
    }
    scene.FlushCaches();
    const auto start = std::chrono::steady_clock::now();
    // As the render loop makes them: the bands held, and written together before the present.
    for (int32_t k = 0; k < kBatch; ++k) {
      EvalStep(scene.curves, i + k, settings);
      scene.painter.HoldBand(i + k, target, scene.curves);
    }
    scene.painter.Settle();
    benchmark::DoNotOptimize(target.hdc().Row(0));
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    target.hdc().TakeDirty();
    for (int32_t k = 0; k < kBatch; ++k) {
      FillPolygonSpans(BandPoly(scene.curves, i + k), target.hdc().Bounds(),
                       [&](int32_t /*y*/, int32_t x0, int32_t x1) { pixels += x1 - x0; });
    }
    i += kBatch;
  }
  state.counters["pixels"] = pixels / static_cast<double>(state.iterations());
}

// The rows of a screen's bands found on their own, as RevealBand asks for them: each band of a
// few passes on its own box, its runs summed so that none can be left out; counters per band.
struct BandOnBox {
  std::array<POINT, 5> points;
  PixelRect clip;
};

// Out of line, so that a profiler can count the runs' instructions alone.
[[gnu::noinline]] void SumBandRuns(const std::vector<BandOnBox>& bands, int64_t& pixels,
                                   int64_t& runs) {
  for (const BandOnBox& band : bands) {
    ForEachPolygonRun(band.points, band.clip, [&](std::span<const RowRun> batch) {
      runs += static_cast<int64_t>(batch.size());
      for (const RowRun& run : batch) pixels += run.x1 - run.x0;
    });
  }
}

void BM_BandRuns(benchmark::State& state) {
  constexpr int kPasses = 4;
  ScreenScene<TilePainter> scene(static_cast<int32_t>(state.range(0)),
                                 static_cast<int32_t>(state.range(1)), false);
  std::vector<BandOnBox> bands;
  const PixelRect bounds = scene.target.hdc().Bounds();
  for (int pass = 0; pass < kPasses; ++pass) {
    scene.NewPass();
    for (int32_t i = 0; i < scene.settings.SweepSteps; ++i) {
      EvalStep(scene.curves, i, scene.settings);
      const std::array<POINT, 5> band = BandPoly(scene.curves, i);
      bands.push_back({band, ClipBox(BoxOf(band, scene.width, scene.height), bounds, scene.width,
                                     scene.height)});
    }
  }
  int64_t pixels = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    SumBandRuns(bands, pixels, runs);
    benchmark::DoNotOptimize(pixels);
  }
  const auto count = static_cast<double>(state.iterations()) * static_cast<double>(bands.size());
  state.counters["pixels"] = static_cast<double>(pixels) / count;
  state.counters["runs"] = static_cast<double>(runs) / count;
  state.counters["band"] =
      benchmark::Counter(count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BandRuns)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

void SizesAndPatches(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "height", "patch"});
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    for (int patch : {8, 70, 141}) {
      b->Args({w, h, patch});
    }
  }
  b->Unit(benchmark::kMicrosecond);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"width", "height"});
  for (const auto& [w, h] : {std::pair{640, 480}, std::pair{1920, 1080}, std::pair{3840, 2160}}) {
    b->Args({w, h});
  }
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Step<TilePainter>)->Apply(SizesAndPatches);
BENCHMARK(BM_Step<testing::LiteralPainter>)->Apply(SizesAndPatches);
BENCHMARK(BM_MakePattern<TilePainter>)->Apply(SizesAndPatches);
BENCHMARK(BM_MakePattern<testing::LiteralPainter>)->Apply(SizesAndPatches);
BENCHMARK(BM_Pass<TilePainter>)->Apply(Sizes);
BENCHMARK(BM_ScreenStep<TilePainter>)
    ->ArgNames({"width", "height", "cold"})
    ->Args({1920, 1080, 0})
    ->Args({1920, 1080, 1})
    ->Args({3840, 2160, 0})
    ->Args({3840, 2160, 1})
    ->UseManualTime()
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenBatch<TilePainter>)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pass<testing::LiteralPainter>)->Apply(Sizes);

// The pattern of a pass as the saver makes it on a screen: sizes drawn from the default bounds
// (8 to 70), so the time is the mean over the sizes a run sees; and the draws alone, one at a
// time and in a tile column's batch.
void BM_ScreenPattern(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  const Settings settings = ScreenSettings();
  sim::SimPlatform sim;
  FixedSeedRandom random(29);
  testing::SimTarget target(sim, width, height);
  TilePainter painter;
  painter.CreateBuffers(target, width, height);
  for (auto _ : state) {
    painter.MakePattern(width, height, settings, random);
  }
  painter.FreeBuffers();
}
BENCHMARK(BM_ScreenPattern)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

void BM_RandomDraws(benchmark::State& state) {
  const auto batch = static_cast<std::size_t>(state.range(0));
  FixedSeedRandom fixed(31);
  RandomSource& random = fixed;
  std::vector<float> draws(210);
  for (auto _ : state) {
    if (batch == 0) {
      for (float& draw : draws) draw = random.Next();
    } else {
      random.NextBatch(draws);
    }
    benchmark::DoNotOptimize(draws.data());
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * draws.size()));
}
BENCHMARK(BM_RandomDraws)->ArgName("batch")->Arg(0)->Arg(1);

}  // namespace
}  // namespace quorvels

namespace quorvels {
namespace {

// A clear of the whole picture, as a pass that ends in one makes it: two colours in turn, so
// that no fill finds the picture already that colour.
void BM_Clear(benchmark::State& state) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  Image image(width, height);
  Pixel colour = 0x102030;
  for (auto _ : state) {
    colour ^= 0x00ffffff;
    image.Fill(colour);
    benchmark::DoNotOptimize(image.Row(0));
    image.TakeDirty();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * width * height * 4);
}
BENCHMARK(BM_Clear)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvels
