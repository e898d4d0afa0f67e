#include "platform/dbus/desktop_inhibit_query.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QVariantList>

#include "platform/dbus/session_bus.h"

namespace quorvels::dbus {
namespace {

// A desktop that takes longer counts as not inhibited: the saver then starts as it would
// without it.
constexpr int kAnswerLimitMs = 2000;

class BusQuery : public DesktopInhibit {
 public:
  BusQuery(const char* name, const char* path, const char* interface, const char* method,
           uint flags)
      : name_(name), path_(path), interface_(interface), method_(method), flags_(flags) {}

  bool IdleInhibited() override {
    QDBusMessage call = QDBusMessage::createMethodCall(name_, path_, interface_, method_);
    call << flags_;
    const QDBusReply<bool> reply =
        QDBusConnection::sessionBus().call(call, QDBus::Block, kAnswerLimitMs);
    return reply.isValid() && reply.value();
  }
  const char* Source() const override { return name_; }

 private:
  const char* name_;
  const char* path_;
  const char* interface_;
  const char* method_;
  uint flags_;
};

// GsmInhibitorFlag: 8 inhibits marking the session idle.
constexpr uint kGnomeIdleFlag = 8;
// PowerDevil's PolicyAgent: 4 is ChangeScreenSettings, which Plasma's screen saver inhibits.
constexpr uint kKdeScreenSettings = 4;

std::unique_ptr<DesktopInhibit> FindNow() {
  if (NameHasOwner("org.gnome.SessionManager")) {
    return std::make_unique<BusQuery>("org.gnome.SessionManager", "/org/gnome/SessionManager",
                                      "org.gnome.SessionManager", "IsInhibited", kGnomeIdleFlag);
  }
  if (NameHasOwner("org.kde.Solid.PowerManagement.PolicyAgent")) {
    return std::make_unique<BusQuery>(
        "org.kde.Solid.PowerManagement.PolicyAgent", "/org/kde/Solid/PowerManagement/PolicyAgent",
        "org.kde.Solid.PowerManagement.PolicyAgent", "HasInhibition", kKdeScreenSettings);
  }
  return nullptr;
}

// A session's services start in no fixed order: one that is not there yet is looked for again
// at the next question.
class LateQuery : public DesktopInhibit {
 public:
  bool IdleInhibited() override {
    if (!found_) found_ = FindNow();
    return found_ && found_->IdleInhibited();
  }
  const char* Source() const override { return found_ ? found_->Source() : "the desktop"; }

 private:
  std::unique_ptr<DesktopInhibit> found_;
};

}  // namespace

std::unique_ptr<DesktopInhibit> FindDesktopInhibit(bool& found) {
  std::unique_ptr<DesktopInhibit> now = FindNow();
  found = now != nullptr;
  if (now) return now;
  return std::make_unique<LateQuery>();
}

}  // namespace quorvels::dbus
