#pragma once
// The session's idle time on a plain X11 session: the X screen-saver extension's time since the
// last input, read when a watch could next be due (and, once idle, every half second until
// input comes back), so an idle watcher takes no processor time between.
#include <xcb/xcb.h>

#include <memory>

#include "platform/ui/idle_monitor.h"

namespace quorvels::qt {

class XIdleMonitor : public IdleMonitor {
 public:
  // Null when the server lacks the extension.
  static std::unique_ptr<XIdleMonitor> Create(xcb_connection_t* connection);

  // The wait counts from the arming or the latest input, whichever is later.
  std::unique_ptr<IdleWatch> Watch(uint32_t timeout_ms, IdleListener& listener) override;
  const char* Source() const override { return "the X screen-saver extension"; }

 private:
  XIdleMonitor(xcb_connection_t* connection, xcb_window_t root)
      : connection_(connection), root_(root) {}

  xcb_connection_t* connection_;
  xcb_window_t root_;
};

}  // namespace quorvels::qt
