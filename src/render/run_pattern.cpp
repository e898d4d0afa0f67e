/*
 * Runs the render loop with a tile painter.
 */
#include "render/run_pattern.h"

#include "render/pattern_painter.h"
#include "render/render_loop.h"

namespace quorvels {

void RunPattern(const RenderContext& context, Target& target) {
  // Local to each call; the loop only borrows it.
  TilePainter painter;
  RunPatternWith(context, target, painter);
}

}  // namespace quorvels
