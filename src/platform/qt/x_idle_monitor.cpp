#include "platform/qt/x_idle_monitor.h"

#include <xcb/screensaver.h>

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ui/handler_guard.h"

namespace quorvels::qt {
namespace {

// While idle, how often the time since input is read to see it come back: the extension sends
// no event for input.
constexpr int kResumePollMs = 500;

std::optional<uint32_t> MsSinceInput(xcb_connection_t* connection, xcb_window_t root) {
  xcb_screensaver_query_info_reply_t* reply = xcb_screensaver_query_info_reply(
      connection, xcb_screensaver_query_info(connection, root), nullptr);
  if (reply == nullptr) return std::nullopt;
  const uint32_t ms = reply->ms_since_user_input;
  std::free(reply);  // NOLINT(cppcoreguidelines-no-malloc): xcb's allocation
  return ms;
}

class XIdleWatch : public IdleWatch {
 public:
  XIdleWatch(xcb_connection_t* connection, xcb_window_t root, uint32_t timeout_ms,
             IdleListener& listener)
      : connection_(connection), root_(root), timeout_ms_(timeout_ms), listener_(listener) {
    armed_.start();
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, [this] { RunGuarded([this] { Check(); }); });
    timer_.start(0);
  }

 private:
  void Check() {
    const std::optional<uint32_t> since_input = MsSinceInput(connection_, root_);
    // A server that went away ends the program through the toolkit; nothing to watch here.
    if (!since_input) return;
    if (!idle_) {
      const uint64_t waited = std::min<uint64_t>(*since_input, armed_.elapsed());
      if (waited < timeout_ms_) {
        timer_.start(static_cast<int>(timeout_ms_ - waited));
        return;
      }
      idle_ = true;
      last_since_input_ = *since_input;
      timer_.start(kResumePollMs);
      listener_.OnIdle();  // may destroy this watch: nothing after it
      return;
    }
    if (*since_input >= last_since_input_) {
      last_since_input_ = *since_input;
      timer_.start(kResumePollMs);
      return;
    }
    // Input came since the last look: the next wait counts from it.
    idle_ = false;
    timer_.start(static_cast<int>(timeout_ms_ - std::min(*since_input, timeout_ms_)));
    listener_.OnResumed();  // may destroy this watch: nothing after it
  }

  xcb_connection_t* connection_;
  xcb_window_t root_;
  uint32_t timeout_ms_;
  IdleListener& listener_;
  QElapsedTimer armed_;
  QTimer timer_;
  bool idle_ = false;
  uint32_t last_since_input_ = 0;
};

}  // namespace

std::unique_ptr<XIdleMonitor> XIdleMonitor::Create(xcb_connection_t* connection) {
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return nullptr;
  const xcb_query_extension_reply_t* extension =
      xcb_get_extension_data(connection, &xcb_screensaver_id);
  if (extension == nullptr || extension->present == 0) return nullptr;
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  if (screen == nullptr) return nullptr;
  // Only the constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<XIdleMonitor>(new XIdleMonitor(connection, screen->root));
}

std::unique_ptr<IdleWatch> XIdleMonitor::Watch(uint32_t timeout_ms, IdleListener& listener) {
  return std::make_unique<XIdleWatch>(connection_, root_, timeout_ms, listener);
}

}  // namespace quorvels::qt
