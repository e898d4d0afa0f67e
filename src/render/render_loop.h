#pragma once
// The render loop, on any painter (run_pattern.cpp gives it the production one).
#include <array>
#include <cstdint>

#include "platform/ui/desktop.h"
#include "platform/ui/target.h"
#include "render/pattern_painter.h"
#include "render/render_context.h"

namespace quorvels {

// Odds of a clear after a pass, one in ClearOdds[ClearFreq]; entry 0 (never) is not used.
inline constexpr std::array<int32_t, 6> ClearOdds{0, 141, 57, 12, 3, 1};

// How much smaller than the screen the target is: the screen's height in pixels over the
// target's, rounded half to even (6.4 gives 6, 6.98 gives 7, 0.5 gives 0). Throws
// std::domain_error for a target of height 0.
int32_t ShrinkFactorFor(const ScreenInfo& screen, int32_t target_height);

// RunPattern with the given painter.
void RunPatternWith(const RenderContext& context, Target& target, PatternPainter& painter);

}  // namespace quorvels
