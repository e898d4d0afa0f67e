#pragma once
// The session's idle time as the compositor tells it: ext_idle_notifier_v1 where it is offered,
// KDE's org_kde_kwin_idle otherwise (sway 1.7 has only that). Both notify on the connection's
// seat, and the compositor holds idle off itself while a client's idle inhibitor is active.
#include <cstdint>
#include <memory>

#include "platform/ui/event_loop.h"
#include "platform/ui/idle_monitor.h"
#include "platform/wayland/wayland_connection.h"

namespace quorvels::wayland {

class WaylandIdleMonitor : public IdleMonitor {
 public:
  enum class Protocol { kAny, kExtIdleNotify, kKdeIdle };
  // On `protocol`, or kAny: the staging one where offered, else KDE's. Null when the compositor
  // offers no such protocol or no seat. The connection and the loop outlive the monitor and its
  // watches.
  static std::unique_ptr<WaylandIdleMonitor> Create(Connection& connection, EventLoop& events,
                                                    Protocol protocol = Protocol::kAny);

  // The listener is told through the loop, as a task, never inside the compositor's dispatch.
  std::unique_ptr<IdleWatch> Watch(uint32_t timeout_ms, IdleListener& listener) override;
  const char* Source() const override;

 private:
  WaylandIdleMonitor(Connection& connection, EventLoop& events, Protocol protocol)
      : connection_(connection), events_(events), protocol_(protocol) {}

  Connection& connection_;
  EventLoop& events_;
  Protocol protocol_;
};

}  // namespace quorvels::wayland
