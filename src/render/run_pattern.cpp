#include "render/run_pattern.h"

namespace quorvels {

// Placeholder until the renderer lands: blocks in the event pump until the target's window is
// gone, which is all the windows that call it rely on.
void RunPattern(App& app, Target& target) {
  const WindowHandle window = target.hwnd();
  while (app.platform.desktop.IsWindow(window)) app.platform.events.WaitForEvents();
}

}  // namespace quorvels
