/*
 * Turns the compositor's idle and resumed events into calls on an IdleListener, over whichever of
 * two protocols was settled on at creation. Create checks the seat and the globals and fixes the
 * protocol; Watch then makes one protocol object per call and sends the request. The object's C
 * callbacks get the watch back from their data pointer and hand a member pointer to Relay, which
 * posts the call to the loop. The returned watch owns the subscription, so destroying it ends the
 * notifications.
 */
#include "platform/wayland/wayland_idle_monitor.h"

#include "ext-idle-notify-v1-client-protocol.h"
#include "idle-client-protocol.h"

namespace quorvels::wayland {
namespace {

// A watch's events reach its listener as tasks of the loop. A task may run after its watch is
// gone (destroyed by an earlier task): it finds the listener cleared then, and does nothing.
class RelayedWatch : public IdleWatch {
 public:
  RelayedWatch(EventLoop& events, IdleListener& listener)
      : events_(events), listener_(std::make_shared<IdleListener*>(&listener)) {}
  // Runs after the derived destructor has destroyed the protocol object, so no new event can
  // arrive. Clearing the shared cell also covers a listener that destroys its watch from within
  // its own call, while the task still holds the cell.
  ~RelayedWatch() override { *listener_ = nullptr; }
  RelayedWatch(const RelayedWatch&) = delete;
  RelayedWatch& operator=(const RelayedWatch&) = delete;

 protected:
  void Relay(void (IdleListener::*call)()) {
    // The task captures the cell weakly and never the watch itself, which may be gone by the time
    // it runs.
    events_.Post([listener = std::weak_ptr<IdleListener*>(listener_), call] {
      const std::shared_ptr<IdleListener*> alive = listener.lock();
      if (alive != nullptr && *alive != nullptr) ((*alive)->*call)();
    });
  }

 private:
  EventLoop& events_;
  // A shared cell holding a plain pointer: the watch does not own the listener, which must outlive
  // it.
  std::shared_ptr<IdleListener*> listener_;
};

class ExtIdleWatch : public RelayedWatch {
 public:
  ExtIdleWatch(EventLoop& events, IdleListener& listener, ext_idle_notifier_v1* notifier,
               wl_seat* seat, uint32_t timeout_ms)
      : RelayedWatch(events, listener),
        notification_(ext_idle_notifier_v1_get_idle_notification(notifier, timeout_ms, seat)) {
    // Static because libwayland keeps the pointer to this table and does not copy it.
    static const ext_idle_notification_v1_listener kListener = {&OnIdled, &OnResumed};
    ext_idle_notification_v1_add_listener(notification_, &kListener, this);
  }
  ~ExtIdleWatch() override { ext_idle_notification_v1_destroy(notification_); }
  ExtIdleWatch(const ExtIdleWatch&) = delete;
  ExtIdleWatch& operator=(const ExtIdleWatch&) = delete;

 private:
  static void OnIdled(void* data, ext_idle_notification_v1* /*notification*/) {
    static_cast<ExtIdleWatch*>(data)->Relay(&IdleListener::OnIdle);
  }
  static void OnResumed(void* data, ext_idle_notification_v1* /*notification*/) {
    static_cast<ExtIdleWatch*>(data)->Relay(&IdleListener::OnResumed);
  }

  ext_idle_notification_v1* notification_;
};

class KdeIdleWatch : public RelayedWatch {
 public:
  KdeIdleWatch(EventLoop& events, IdleListener& listener, org_kde_kwin_idle* idle, wl_seat* seat,
               uint32_t timeout_ms)
      : RelayedWatch(events, listener),
        timeout_(org_kde_kwin_idle_get_idle_timeout(idle, seat, timeout_ms)) {
    static const org_kde_kwin_idle_timeout_listener kListener = {&OnIdle, &OnResumed};
    org_kde_kwin_idle_timeout_add_listener(timeout_, &kListener, this);
  }
  // Release is this protocol's destructor request; it also frees the client's proxy, so timeout_
  // must not be used afterwards.
  ~KdeIdleWatch() override { org_kde_kwin_idle_timeout_release(timeout_); }
  KdeIdleWatch(const KdeIdleWatch&) = delete;
  KdeIdleWatch& operator=(const KdeIdleWatch&) = delete;

 private:
  static void OnIdle(void* data, org_kde_kwin_idle_timeout* /*timeout*/) {
    static_cast<KdeIdleWatch*>(data)->Relay(&IdleListener::OnIdle);
  }
  static void OnResumed(void* data, org_kde_kwin_idle_timeout* /*timeout*/) {
    static_cast<KdeIdleWatch*>(data)->Relay(&IdleListener::OnResumed);
  }

  org_kde_kwin_idle_timeout* timeout_;
};

}  // namespace

std::unique_ptr<WaylandIdleMonitor> WaylandIdleMonitor::Create(Connection& connection,
                                                               EventLoop& events,
                                                               Protocol protocol) {
  if (connection.seat() == nullptr) return nullptr;
  const bool ext = connection.idle_notifier() != nullptr;
  const bool kde = connection.kde_idle() != nullptr;
  // The staging protocol first: it is the one the compositors keep.
  if (protocol == Protocol::kAny) {
    // With neither protocol offered this picks kKdeIdle, and the check below then returns null.
    // From here on protocol is never kAny, which lets Watch and Source treat anything but
    // kExtIdleNotify as KDE's.
    protocol = ext ? Protocol::kExtIdleNotify : Protocol::kKdeIdle;
  }
  if ((protocol == Protocol::kExtIdleNotify && !ext) || (protocol == Protocol::kKdeIdle && !kde)) {
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  return std::unique_ptr<WaylandIdleMonitor>(new WaylandIdleMonitor(connection, events, protocol));
}

std::unique_ptr<IdleWatch> WaylandIdleMonitor::Watch(uint32_t timeout_ms, IdleListener& listener) {
  std::unique_ptr<IdleWatch> watch;
  if (protocol_ == Protocol::kExtIdleNotify) {
    watch = std::make_unique<ExtIdleWatch>(events_, listener, connection_.idle_notifier(),
                                           connection_.seat(), timeout_ms);
  } else {
    watch = std::make_unique<KdeIdleWatch>(events_, listener, connection_.kde_idle(),
                                           connection_.seat(), timeout_ms);
  }
  // The request goes now: the timeout counts from when the compositor has it.
  wl_display_flush(connection_.display());
  return watch;
}

const char* WaylandIdleMonitor::Source() const {
  return protocol_ == Protocol::kExtIdleNotify ? "ext_idle_notifier_v1" : "org_kde_kwin_idle";
}

}  // namespace quorvels::wayland
