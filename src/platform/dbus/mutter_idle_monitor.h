#pragma once
// GNOME's idle time, on Wayland and X11 alike: org.gnome.Mutter.IdleMonitor on the session bus
// (AddIdleWatch, AddUserActiveWatch, WatchFired).
#include <cstdint>
#include <map>
#include <memory>

#include "platform/dbus/signal_relay.h"
#include "platform/ui/idle_monitor.h"

namespace quorvels::dbus {

class MutterIdleMonitor : public IdleMonitor {
 public:
  // Null where nobody offers org.gnome.Mutter.IdleMonitor.
  static std::unique_ptr<MutterIdleMonitor> Create();
  ~MutterIdleMonitor() override;
  MutterIdleMonitor(const MutterIdleMonitor&) = delete;
  MutterIdleMonitor& operator=(const MutterIdleMonitor&) = delete;

  // The wait counts from the arming or the latest input, whichever is later.
  std::unique_ptr<IdleWatch> Watch(uint32_t timeout_ms, IdleListener& listener) override;
  const char* Source() const override { return "org.gnome.Mutter.IdleMonitor"; }

  // For the watches: Mutter's watch ids, and what fired them.
  class Fired {
   public:
    virtual ~Fired() = default;
    virtual void OnFired(uint32_t id) = 0;
  };
  uint32_t AddIdleWatch(uint64_t interval_ms, Fired& to);
  uint32_t AddUserActiveWatch(Fired& to);
  void RemoveWatch(uint32_t id);
  uint64_t IdleTime();

 private:
  MutterIdleMonitor();
  void Dispatch(const QDBusMessage& message);

  SignalRelay relay_;
  std::map<uint32_t, Fired*> watches_;
};

}  // namespace quorvels::dbus
