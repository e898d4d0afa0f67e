/*
 * Lends RunPatternWith a TilePainter on the stack, which lives until the loop returns.
 */
#include "render/run_pattern.h"

#include "render/pattern_painter.h"
#include "render/render_loop.h"

namespace quorvels {

void RunPattern(App& app, Target& target) {
  TilePainter painter;
  RunPatternWith(app, target, painter);
}

}  // namespace quorvels
