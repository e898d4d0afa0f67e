// Keys and pointer input for the end-to-end tests on GNOME Shell, through Mutter's remote
// desktop interface on the session bus. The session lives as long as this process (Mutter
// ends it when its caller leaves the bus), so the commands come one a line on stdin:
//
//   key KEYSYM      press and release the key (an X keysym, decimal or 0x hexadecimal)
//   move DX DY      move the pointer by DX, DY
//   click           press and release the left button
//
// It prints "ready" once the session runs and "done" after each command; a failed call is
// one line on stderr and exit status 1.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* kSessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";
constexpr uint32_t kShiftL = 0xffe1;
constexpr int32_t kLeftButton = 0x110;  // BTN_LEFT

bool Ok(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ErrorMessage) return true;
  std::fprintf(stderr, "gnome_input: %s\n", qPrintable(reply.errorMessage()));
  return false;
}

bool Key(QDBusInterface& session, uint32_t keysym) {
  return Ok(session.call("NotifyKeyboardKeysym", keysym, true)) &&
         Ok(session.call("NotifyKeyboardKeysym", keysym, false));
}

bool Move(QDBusInterface& session, double dx, double dy) {
  return Ok(session.call("NotifyPointerMotionRelative", dx, dy));
}

bool Click(QDBusInterface& session) {
  return Ok(session.call("NotifyPointerButton", kLeftButton, true)) &&
         Ok(session.call("NotifyPointerButton", kLeftButton, false));
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  QDBusInterface desktop(kService, "/org/gnome/Mutter/RemoteDesktop", kService, bus);
  const QDBusReply<QDBusObjectPath> created = desktop.call("CreateSession");
  if (!created.isValid()) {
    std::fprintf(stderr, "gnome_input: no remote desktop session: %s\n",
                 qPrintable(created.error().message()));
    return 1;
  }
  QDBusInterface session(kService, created.value().path(), kSessionInterface, bus);
  if (!Ok(session.call("Start"))) return 1;
  // Each virtual device drops the first event it gets: one for the keyboard, one for the
  // pointer, where nothing sees them yet.
  if (!Key(session, kShiftL) || !Move(session, 1, 0) || !Move(session, -1, 0)) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    bool done = false;
    if (command == "key") {
      std::string keysym;
      words >> keysym;
      done = Key(session, static_cast<uint32_t>(std::stoul(keysym, nullptr, 0)));
    } else if (command == "move") {
      double dx = 0;
      double dy = 0;
      words >> dx >> dy;
      done = Move(session, dx, dy);
    } else if (command == "click") {
      done = Click(session);
    } else {
      std::fprintf(stderr, "gnome_input: unknown command: %s\n", line.c_str());
    }
    if (!done) return 1;
    std::printf("done\n");
    std::fflush(stdout);
  }
  session.call("Stop");
  return 0;
}
