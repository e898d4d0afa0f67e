#pragma once
// The monitors beside the one the saver draws on: while the saver runs, a black window covers
// each of them, so no desktop content shows there, the cursor is hidden over them too, and
// their pointer and key input is the saver's input.
#include <xcb/xcb.h>

#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/ui/types.h"
#include "platform/ui/window_system.h"

namespace quorvels::qt {

// The monitors of the X display, in root coordinates: the Xinerama heads (a RandR server
// reports its monitors there too), or else the toolkit's screens.
std::vector<PixelRect> Monitors(xcb_connection_t* connection);

// Which of the monitors need a cover beside a window at `covered`: each one not wholly inside
// it (a mirrored monitor shows the saver already), once.
std::vector<PixelRect> UncoveredMonitors(const std::vector<PixelRect>& monitors,
                                         const PixelRect& covered);

class CoverWidget;

class ScreenCovers {
 public:
  ScreenCovers() = default;
  ~ScreenCovers();
  ScreenCovers(const ScreenCovers&) = delete;
  ScreenCovers& operator=(const ScreenCovers&) = delete;

  // Covers the monitors beside the saver's widget and keeps the saver above them; their input
  // goes to `sink`. Nothing happens when the window has its covers already.
  void Cover(WindowHandle window, QWidget& saver, const std::vector<PixelRect>& monitors,
             InputSink& sink);
  // Closes the window's covers at once. Safe from inside a cover's own input handling: the
  // widgets go when the toolkit is done with the event.
  void Uncover(WindowHandle window);
  // The covers shown for the window (for tests).
  std::vector<QWidget*> CoversOf(WindowHandle window) const;

 private:
  std::map<WindowHandle, std::vector<QPointer<CoverWidget>>> covers_;
};

}  // namespace quorvels::qt
