// The full-screen saver's hold on the screen while it is mapped: the keyboard and the pointer
// grabs, tried again while another client holds them, and its place above every other window.
#include "platform/qt/qt_window_system.h"

namespace quorvels::qt {

namespace {

// Often enough that a key soon after another client lets go reaches the saver; the retries
// stop once both grabs are held.
constexpr int kGrabRetryMs = 200;
// The least time between two raises of the saver over another window.
constexpr int kRaisePauseMs = 250;

}  // namespace

void QtWindowSystem::HoldScreen(Record& record, xcb_window_t window) {
  record.holds_screen = true;
  record.keyboard_grabbed = false;
  record.pointer_grabbed = false;
  record.obscured = false;
  // The toolkit's own note of the grabs sends their events to this widget; whether the
  // server granted them is asked below.
  record.widget->grabKeyboard();
  record.widget->grabMouse();
  x11_.AddEvents(window, XCB_EVENT_MASK_VISIBILITY_CHANGE);
  TakeGrabs();
}

void QtWindowSystem::OnXUnmapped(xcb_window_t window) {
  Record* r = Find(static_cast<WindowHandle>(window));
  if (r == nullptr || !r->holds_screen) return;
  // The server ends the grabs of a window that is no longer viewable; the next map takes them.
  r->holds_screen = false;
  r->keyboard_grabbed = false;
  r->pointer_grabbed = false;
  r->raise_owed = false;
}

void QtWindowSystem::TakeGrabs() {
  bool missing = false;
  for (auto& [handle, record] : live_) {
    if (!record.holds_screen || Find(handle) == nullptr) continue;
    QWindow* window = record.widget->windowHandle();
    if (window == nullptr) continue;
    if (!record.keyboard_grabbed) record.keyboard_grabbed = window->setKeyboardGrabEnabled(true);
    if (!record.pointer_grabbed) {
      // The toolkit's grab over XInput 2 reports success even where another client holds the
      // pointer: a plain grab asks first, and the toolkit's then takes its place.
      record.pointer_grabbed =
          x11_.GrabPointer(static_cast<xcb_window_t>(handle)) && window->setMouseGrabEnabled(true);
    }
    missing = missing || !record.keyboard_grabbed || !record.pointer_grabbed;
  }
  if (!missing) {
    grab_retry_.stop();
  } else if (!grab_retry_.isActive()) {
    grab_retry_.start(kGrabRetryMs);
  }
}

void QtWindowSystem::OnXVisibility(xcb_window_t window, uint8_t state) {
  Record* r = Find(static_cast<WindowHandle>(window));
  if (r == nullptr || !r->holds_screen) return;
  r->obscured = state != XCB_VISIBILITY_UNOBSCURED;
  if (!r->obscured) return;
  if (raise_pause_.isActive()) {
    r->raise_owed = true;
    return;
  }
  r->widget->raise();
  raise_pause_.start(kRaisePauseMs);
}

void QtWindowSystem::RaisesResumed() {
  bool raised = false;
  for (auto& [handle, record] : live_) {
    if (!record.raise_owed || Find(handle) == nullptr) continue;
    record.raise_owed = false;
    if (record.holds_screen && record.obscured) {
      record.widget->raise();
      raised = true;
    }
  }
  if (raised) raise_pause_.start(kRaisePauseMs);
}

}  // namespace quorvels::qt
