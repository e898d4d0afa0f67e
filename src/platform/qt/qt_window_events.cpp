// The X events the toolkit does not turn into calls: destruction by another client, the map
// the saver's grabs wait for, exposure, the frame extents, and the errors of a lost race.
#include <vector>

#include "platform/qt/qt_window_system.h"
#include "platform/ui/desktop.h"

namespace quorvels::qt {

namespace {

// Errors that a request on a window destroyed behind our back produces.
constexpr uint8_t kBadWindow = 3;
constexpr uint8_t kBadMatch = 8;
constexpr uint8_t kBadDrawable = 9;

}  // namespace

void QtWindowSystem::OnXDestroyed(xcb_window_t window) {
  const auto handle = static_cast<WindowHandle>(window);
  std::vector<WindowHandle> lost;
  if (live_.count(handle) != 0) lost.push_back(handle);
  if (foreign_.count(handle) != 0) {
    gone_.insert(handle);
    for (const auto& [h, record] : live_) {
      if (record.parent == handle) lost.push_back(h);
    }
  }
  if (lost.empty()) return;
  // Gone for every call from now on; the widgets themselves go at the next pump, outside the
  // toolkit's handling of this very event.
  for (WindowHandle h : lost) gone_.insert(h);
  events_.Post([this, lost] {
    for (WindowHandle h : lost) Destroy(h);
  });
}

void QtWindowSystem::OnXMapped(xcb_window_t window) {
  Record* r = Find(static_cast<WindowHandle>(window));
  if (r == nullptr || r->style != WindowStyle::kBorderless) return;
  // A grab needs a viewable window, so it waits for the map.
  HoldScreen(*r, window);
  if (r->sink != nullptr) {
    covers_.Cover(static_cast<WindowHandle>(window), *r->widget, Monitors(x11_.connection()),
                  *r->sink);
    WatchCovers(static_cast<WindowHandle>(window));
  }
}

bool QtWindowSystem::nativeEventFilter(const QByteArray& event_type, void* message,
                                       qintptr* /*result*/) {
  if (event_type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7F) {
    case 0: {
      const auto* error = static_cast<const xcb_generic_error_t*>(message);
      const bool race = error->error_code == kBadWindow || error->error_code == kBadDrawable ||
                        error->error_code == kBadMatch;
      // A window of ours (or one we drew into) destroyed by another client: the toolkit's
      // requests on it fail, and that is expected.
      return race && Tracked(error->resource_id);
    }
    case XCB_DESTROY_NOTIFY:
      OnXDestroyed(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
      return false;
    case XCB_EXPOSE:
      return OnXExposed(*static_cast<const xcb_expose_event_t*>(message), event->full_sequence);
    case XCB_MAP_NOTIFY:
      OnXMapped(static_cast<const xcb_map_notify_event_t*>(message)->window);
      return false;
    case XCB_UNMAP_NOTIFY:
      OnXUnmapped(static_cast<const xcb_unmap_notify_event_t*>(message)->window);
      return false;
    case XCB_VISIBILITY_NOTIFY: {
      const auto* visibility = static_cast<const xcb_visibility_notify_event_t*>(message);
      OnXVisibility(visibility->window, visibility->state);
      return false;
    }
    case XCB_PROPERTY_NOTIFY: {
      const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
      if (PeerWidget* w = Widget(change->window)) {
        frames_.OnPropertyChanged(*w, change->window, change->atom);
      }
      return false;
    }
    default:
      return surface_.OnEvent(*event);
  }
}

}  // namespace quorvels::qt
