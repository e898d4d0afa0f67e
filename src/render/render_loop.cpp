#include "render/render_loop.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "base/numbers.h"
#include "render/handler_errors.h"
#include "render/random_back_color.h"
#include "render/refresh_joiner.h"
#include "render/step_schedule.h"
#include "render/sweep_curves.h"
#include "settings/load_settings.h"
#include "settings/window_titles.h"

namespace quorvels {
namespace {

// Frees the buffers on every way out, the error trap's included.
class FreeOnExit {
 public:
  explicit FreeOnExit(PatternPainter& painter) : painter_(painter) {}
  ~FreeOnExit() { painter_.FreeBuffers(); }
  FreeOnExit(const FreeOnExit&) = delete;
  FreeOnExit& operator=(const FreeOnExit&) = delete;

 private:
  PatternPainter& painter_;
};

// Rounded rather than floored, so a channel can reach 256, which packs as 255.
ColorRef RoundedColor(RandomSource& random) {
  int32_t channel[3] = {};
  for (int32_t& c : channel) {
    c = RoundToInt32(random.Next() * 256.0f);
  }
  return PackColorRef(channel[0], channel[1], channel[2]);
}

// When the first step of the next pass falls due, at the present delay, after step `step`:
// a wake-up joins no steps past it, so the pass ends on time and shows before the next pattern.
int32_t PassEnd(const StepSchedule& schedule, const Settings& settings, int32_t step) {
  constexpr int64_t kFarAhead = 1 << 30;  // beyond any display period; keeps the tick sum safe
  const int64_t left = std::max<int64_t>(int64_t{settings.SweepSteps} - 1 - step, 0);
  const int64_t ms = std::min<int64_t>(left * settings.StepDelay, kFarAhead);
  return TickAdd(schedule.Due(), static_cast<int32_t>(ms));
}

}  // namespace

int32_t ShrinkFactorFor(const ScreenInfo& screen, int32_t target_height) {
  const auto screen_twips =
      static_cast<float>(static_cast<double>(screen.height_px) * screen.twips_per_pixel_y);
  const int32_t screen_px =
      RoundToInt32(screen_twips / static_cast<float>(screen.twips_per_pixel_x));
  if (target_height == 0) {
    throw std::domain_error("RunPattern: the target's height is 0 pixels");
  }
  return RoundToInt32(static_cast<double>(screen_px) / target_height);
}

void RunPatternWith(const RenderContext& context, Target& target, PatternPainter& painter) {
  // Every pump of the renderer goes through this, so that its trap catches only its own errors.
  HandlerErrorPump pump(context.platform.events);
  Platform platform{context.platform.clock,   pump,
                    context.platform.random,  context.platform.desktop,
                    context.platform.windows, context.platform.dialogs};
  Settings& settings = context.settings;
  RandomSource& random = platform.random;

  random.SeedFromClock();
  const WindowHandle window = target.hwnd();

  // With the dialog open, draw with its live values rather than the stored ones. A dialog of
  // another process (a host's preview while "quorvels /c" is open) leaves this process with
  // nothing but the zeroes of its start: then the stored values count, as for any renderer
  // without the dialog.
  if (platform.desktop.FindWindow(kConfigureLookupTitle) == 0 || !SettingsLoaded(settings)) {
    LoadSettings(settings, context.store);
  }
  // The command line's settings hold for the whole run, over whatever was loaded.
  ApplySettingOverrides(context.overrides, settings);

  const auto window_exists = [&] { return platform.desktop.IsWindow(window); };
  StepSchedule schedule(platform.clock.TickCount());
  // A target that changes size (the screen changed, or the host's window) gets the pattern
  // started again at its new size, as on a first start.
  for (bool resized = false;; resized = true) {
    const int32_t width = RoundToInt32(target.ScaleWidth());
    const int32_t height = RoundToInt32(target.ScaleHeight());
    if (resized && (width <= 0 || height <= 0)) return;  // nothing left to draw on
    const auto same_size = [&] {
      return RoundToInt32(target.ScaleWidth()) == width &&
             RoundToInt32(target.ScaleHeight()) == height;
    };
    const ScreenInfo screen = platform.desktop.Screen();
    const int32_t ShrinkFactor = ShrinkFactorFor(screen, height);
    SweepCurves curves;
    painter.CreateBuffers(target, width, height);
    const FreeOnExit teardown(painter);
    try {
      SeedCurves(curves, width, height, ShrinkFactor, settings, random);
      // A wake-up's bands are held back and written together just before they show: bands are
      // held only while their refresh is, so the pass's last refresh writes them too.
      RefreshJoiner refresh(target, platform.clock, screen.refresh_hz,
                            [&painter] { painter.Settle(); });
      while (window_exists() && same_size()) {
        if (settings.RestartPending) {
          target.SetBackColor(RandomBackColor(random));
          target.Cls();
          SeedCurves(curves, width, height, ShrinkFactor, settings, random);
        }
        painter.MakePattern(width, height, settings, random);
        JoinCurves(curves, width, height, ShrinkFactor, window, settings, platform);

        int32_t i = 0;
        while (i < settings.SweepSteps && window_exists() && !settings.RestartPending &&
               same_size()) {
          EvalStep(curves, i, settings);
          painter.HoldBand(i, target, curves);
          refresh.StepDrawn(
              schedule.InBatch(schedule.NextDue(settings.StepDelay, platform.clock.TickCount())));
          platform.events.ProcessPending();
          target.AfterStep();

          // Steps are due StepDelay apart (read afresh); the first two are not held back. The
          // steps due by a wake-up are made in it, pumping between them; then the wait blocks in
          // the pump, handling events as they come, until the next wake-up.
          schedule.StepMade(settings.StepDelay, platform.clock.TickCount());
          if (!schedule.NextInBatch()) {
            refresh.WaitForStep(platform.events, schedule.Due(), PassEnd(schedule, settings, i),
                                window_exists);
            schedule.BatchStarts(platform.clock.TickCount());
          }
          ++i;
        }
        if (!same_size()) break;
        // What the pass drew is on the screen before the pattern and curves of the next.
        if (refresh.Holding() && window_exists()) refresh.Flush();

        if (settings.ClearFreq != 0 && window_exists()) {
          const float u = random.Next();
          const int32_t odds = ClearOdds.at(static_cast<std::size_t>(settings.ClearFreq));
          if (FloorToInt32(static_cast<double>(u) * odds) == 0) {
            target.SetBackColor(RoundedColor(random));
            target.Cls();
          }
        }
      }
    } catch (const HandlerError& handler) {
      std::rethrow_exception(handler.error);  // the teardown runs as it leaves
    } catch (const std::exception&) {
      // The renderer's one error trap: end through the teardown, silently.
      return;
    }
    if (!window_exists()) return;
  }
}

}  // namespace quorvels
