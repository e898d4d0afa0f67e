#pragma once
// The compositor's idle notifications for the idle watcher (ext_idle_notifier_v1 or
// org_kde_kwin_idle), on a Wayland connection of the watcher's own beside the toolkit's, whose
// socket the toolkit's event loop watches.
#include <QMetaObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/event_loop.h"
#include "platform/ui/idle_monitor.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_idle_monitor.h"

namespace quorvels {

class WaylandIdleSource : public IdleMonitor {
 public:
  // Connects for the idle time alone (before the toolkit starts, so that the toolkit needs no
  // display connection of its own); null with `error` set where the compositor cannot be
  // reached or offers neither protocol.
  static std::unique_ptr<wayland::Connection> Connect(std::string& error);
  // Watches on `connection`, whose socket the toolkit's loop (running by now) pumps. `lost`
  // runs once, as a task of `events`, when the compositor has gone away.
  static std::unique_ptr<WaylandIdleSource> Start(std::unique_ptr<wayland::Connection> connection,
                                                  EventLoop& events, std::function<void()> lost);
  ~WaylandIdleSource() override;
  WaylandIdleSource(const WaylandIdleSource&) = delete;
  WaylandIdleSource& operator=(const WaylandIdleSource&) = delete;

  std::unique_ptr<IdleWatch> Watch(uint32_t timeout_ms, IdleListener& listener) override;
  const char* Source() const override { return monitor_->Source(); }

 private:
  WaylandIdleSource(EventLoop& events, std::function<void()> lost)
      : events_(events), lost_(std::move(lost)) {}
  // The socket can be read: what came is dispatched, which posts the watches' events.
  void Read();

  EventLoop& events_;
  std::function<void()> lost_;
  bool gone_ = false;
  // Destroyed in reverse: the notifier and the monitor before the connection they use.
  std::unique_ptr<wayland::Connection> connection_;
  std::unique_ptr<wayland::WaylandIdleMonitor> monitor_;
  std::unique_ptr<QSocketNotifier> readable_;
  QMetaObject::Connection flush_before_block_;
};

}  // namespace quorvels
