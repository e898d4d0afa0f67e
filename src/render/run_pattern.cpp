#include "render/run_pattern.h"

namespace quorvels {

void RunPattern(App&, Target&) {}  // placeholder, replaced by the renderer

}  // namespace quorvels
