#include "platform/dbus/mutter_idle_monitor.h"

#include <QDBusConnection>
#include <QDBusReply>

#include "platform/dbus/session_bus.h"

namespace quorvels::dbus {
namespace {

constexpr const char* kName = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr int kAnswerLimitMs = 5000;
// An idle time below this counts as input just now: no need for a longer first watch.
constexpr uint64_t kJustNowMs = 100;

QDBusMessage Call(const char* method) {
  return QDBusMessage::createMethodCall(kName, kPath, kInterface, method);
}

template <typename T>
T Answer(const QDBusMessage& call, T otherwise) {
  const QDBusReply<T> reply =
      QDBusConnection::sessionBus().call(call, QDBus::Block, kAnswerLimitMs);
  return reply.isValid() ? reply.value() : otherwise;
}

// Mutter's watch fires once the idle time reaches its interval, counted from the latest input;
// armed when the session has been idle a while already, a first watch of that time plus ours,
// and a user-active watch that brings the plain one at the next input.
class MutterWatch : public IdleWatch, private MutterIdleMonitor::Fired {
 public:
  MutterWatch(MutterIdleMonitor& monitor, uint32_t timeout_ms, IdleListener& listener)
      : monitor_(monitor), timeout_ms_(timeout_ms), listener_(listener) {
    const uint64_t idle_now = monitor_.IdleTime();
    head_start_ = idle_now >= kJustNowMs ? idle_now : 0;
    idle_id_ = monitor_.AddIdleWatch(head_start_ + timeout_ms_, *this);
    if (head_start_ > 0) active_id_ = monitor_.AddUserActiveWatch(*this);
  }
  ~MutterWatch() override {
    if (idle_id_ != 0) monitor_.RemoveWatch(idle_id_);
    if (active_id_ != 0) monitor_.RemoveWatch(active_id_);
  }
  MutterWatch(const MutterWatch&) = delete;
  MutterWatch& operator=(const MutterWatch&) = delete;

 private:
  void OnFired(uint32_t id) override {
    if (id == idle_id_ && !idle_) {
      idle_ = true;
      if (active_id_ == 0) active_id_ = monitor_.AddUserActiveWatch(*this);
      listener_.OnIdle();  // may destroy this watch: nothing after it
      return;
    }
    if (id != active_id_) return;
    active_id_ = 0;  // a user-active watch fires once
    if (head_start_ > 0) {
      monitor_.RemoveWatch(idle_id_);
      head_start_ = 0;
      idle_id_ = monitor_.AddIdleWatch(timeout_ms_, *this);
    }
    if (idle_) {
      idle_ = false;
      listener_.OnResumed();  // may destroy this watch: nothing after it
    }
  }

  MutterIdleMonitor& monitor_;
  uint32_t timeout_ms_;
  IdleListener& listener_;
  uint64_t head_start_ = 0;
  uint32_t idle_id_ = 0;
  uint32_t active_id_ = 0;
  bool idle_ = false;
};

}  // namespace

MutterIdleMonitor::MutterIdleMonitor()
    : relay_([this](const QDBusMessage& message) { Dispatch(message); }) {
  QDBusConnection::sessionBus().connect(kName, kPath, kInterface, "WatchFired", &relay_,
                                        SLOT(Receive(QDBusMessage)));
}

MutterIdleMonitor::~MutterIdleMonitor() {
  QDBusConnection::sessionBus().disconnect(kName, kPath, kInterface, "WatchFired", &relay_,
                                           SLOT(Receive(QDBusMessage)));
}

std::unique_ptr<MutterIdleMonitor> MutterIdleMonitor::Create() {
  if (!NameHasOwner(kName)) return nullptr;
  return std::unique_ptr<MutterIdleMonitor>(new MutterIdleMonitor());
}

std::unique_ptr<IdleWatch> MutterIdleMonitor::Watch(uint32_t timeout_ms, IdleListener& listener) {
  return std::make_unique<MutterWatch>(*this, timeout_ms, listener);
}

uint32_t MutterIdleMonitor::AddIdleWatch(uint64_t interval_ms, Fired& to) {
  QDBusMessage call = Call("AddIdleWatch");
  call << static_cast<qulonglong>(interval_ms);
  const uint32_t id = Answer<uint>(call, 0);
  if (id != 0) watches_[id] = &to;
  return id;
}

uint32_t MutterIdleMonitor::AddUserActiveWatch(Fired& to) {
  const uint32_t id = Answer<uint>(Call("AddUserActiveWatch"), 0);
  if (id != 0) watches_[id] = &to;
  return id;
}

void MutterIdleMonitor::RemoveWatch(uint32_t id) {
  watches_.erase(id);
  QDBusMessage call = Call("RemoveWatch");
  call << static_cast<uint>(id);
  QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

uint64_t MutterIdleMonitor::IdleTime() { return Answer<qulonglong>(Call("GetIdletime"), 0); }

void MutterIdleMonitor::Dispatch(const QDBusMessage& message) {
  if (message.arguments().isEmpty()) return;
  const uint32_t id = message.arguments().at(0).toUInt();
  const auto found = watches_.find(id);
  if (found != watches_.end()) found->second->OnFired(id);
}

}  // namespace quorvels::dbus
