#pragma once
#include "platform/ui/target.h"
#include "render/render_context.h"

namespace quorvels {

// Draws on the target pass after pass until its window no longer exists. Throws
// std::domain_error for a target of height 0; every error inside the loop ends it silently.
void RunPattern(const RenderContext& context, Target& target);

}  // namespace quorvels
