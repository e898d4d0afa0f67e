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
  obscured_.erase(window);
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

void QtWindowSystem::WatchCovers(WindowHandle saver) {
  Record* r = Find(saver);
  if (r == nullptr) return;
  for (QWidget* cover : covers_.CoversOf(saver)) {
    // One beneath the saver (its monitor overlaps the saver's) is covered by it, rightly.
    if (!cover->geometry().intersects(r->widget->geometry())) {
      x11_.AddEvents(static_cast<xcb_window_t>(cover->winId()), XCB_EVENT_MASK_VISIBILITY_CHANGE);
    }
  }
}

bool QtWindowSystem::KeptOnTop(xcb_window_t window) {
  for (const auto& [handle, record] : live_) {
    if (!record.holds_screen || Find(handle) == nullptr) continue;
    if (static_cast<xcb_window_t>(handle) == window) return true;
    for (QWidget* cover : covers_.CoversOf(handle)) {
      if (static_cast<xcb_window_t>(cover->winId()) == window) return true;
    }
  }
  return false;
}

void QtWindowSystem::OnXVisibility(xcb_window_t window, uint8_t state) {
  if (!KeptOnTop(window)) return;
  if (state == XCB_VISIBILITY_UNOBSCURED) {
    obscured_.erase(window);
    return;
  }
  obscured_.insert(window);
  if (raise_pause_.isActive()) {
    raise_owed_ = true;
    return;
  }
  RaiseObscured();
}

void QtWindowSystem::RaiseObscured() {
  raise_owed_ = false;
  std::erase_if(obscured_, [this](xcb_window_t window) { return !KeptOnTop(window); });
  for (xcb_window_t window : obscured_) x11_.Raise(window);
  if (!obscured_.empty()) raise_pause_.start(kRaisePauseMs);
}

}  // namespace quorvels::qt
