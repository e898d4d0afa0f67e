#include "platform/qt/qt_application.h"

#include <X11/Xlib.h>
#include <sys/stat.h>

#include <QGuiApplication>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/qt/accessible_widgets.h"

namespace quorvels::qt {
namespace {

// stderr carries the program's own lines: the toolkit's chatter (a missing XDG_RUNTIME_DIR, a
// font it could not find) stays out; what it reports as an error comes through, one line.
std::atomic<bool> g_watching_compositor{false};
std::mutex g_compositor_loss_mutex;
bool g_compositor_loss_said = false;

// The toolkit's event thread and the main thread may both find the connection broken, and each
// ends the process as soon as this returns: the second waits until the first has said it.
void SayTheCompositorWentAway() {
  const std::lock_guard lock(g_compositor_loss_mutex);
  if (g_compositor_loss_said) return;
  g_compositor_loss_said = true;
  const char* display = std::getenv("WAYLAND_DISPLAY");
  std::fprintf(stderr, "quorvels: lost the connection to the Wayland compositor %s\n",
               display != nullptr ? display : "");
  std::fflush(stderr);
}

// At an exit from inside the toolkit while it runs on Wayland: only its broken connection makes
// it exit (our own ends return from main or end by the signal). No probe of the compositor: one
// that is shutting down still accepts a new connection for a moment.
void SayIfTheCompositorWentAway() {
  if (!g_watching_compositor.exchange(false)) return;
  SayTheCompositorWentAway();
}

// The platform plugin's last warning: when it cannot start, its fatal line alone does not say
// why ("no Qt platform plugin could be initialized"), and this does.
// The Wayland platform's event thread logs too: the mutex guards it.
QString g_last_platform_warning;
std::mutex g_platform_warning_mutex;

void KeepOnlyToolkitErrors(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
  // The Wayland platform's last word before it ends the process itself (status 1, past every
  // handler of ours) when it finds the compositor gone. Its event thread may say it after the
  // main thread's run has ended, so it counts whenever it comes.
  if (type == QtWarningMsg && message.startsWith(QStringLiteral("The Wayland connection "))) {
    SayTheCompositorWentAway();
    return;
  }
  const bool platform_plugin =
      context.category != nullptr && std::string_view(context.category).starts_with("qt.qpa");
  if (type == QtWarningMsg && (platform_plugin || message.contains(QStringLiteral("plugin")))) {
    const std::lock_guard lock(g_platform_warning_mutex);
    g_last_platform_warning = message;
  }
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  if (type == QtFatalMsg) {
    const std::lock_guard lock(g_platform_warning_mutex);
    if (!g_last_platform_warning.isEmpty()) {
      std::fprintf(stderr, "quorvels: %s\n", g_last_platform_warning.toLocal8Bit().constData());
    }
  }
  std::fprintf(stderr, "quorvels: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
}

bool IsUnset(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr || *value == '\0';
}

// Without a session bus, the bus library starts one on the toolkit's first use of it
// (accessibility, the desktop theme), and its two processes outlive the run, one pair per
// display. A bus that is there is used, named in the environment or at its usual socket;
// otherwise an address of no transport makes every connection fail at once. Children (the
// clipboard holder) inherit it and start none either.
void NeverStartASessionBus() {
  if (!IsUnset("DBUS_SESSION_BUS_ADDRESS")) return;
  if (!IsUnset("XDG_RUNTIME_DIR")) {
    const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
    struct stat info {};
    if (::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) return;
  }
  setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

std::atomic<xcb_connection_t*> g_watched_connection{nullptr};
std::string g_display_name;

void SayIfTheServerWentAway() {
  xcb_connection_t* connection = g_watched_connection.exchange(nullptr);
  if (connection == nullptr || xcb_connection_has_error(connection) == 0) return;
  std::fprintf(stderr, "quorvels: lost the connection to the X display %s\n",
               g_display_name.c_str());
  std::fflush(stderr);
}

// The toolkit also talks through an Xlib display on the same connection; when Xlib is the
// first to find the server gone, its own handler prints a report of its own before it ends
// the process. Ending with status 1 is kept; the one line comes from the exit handler above.
int EndForLostServer(Display* /*display*/) { std::exit(1); }

}  // namespace

ServerLossNotice::ServerLossNotice(xcb_connection_t* connection) {
  static const bool registered = std::atexit(SayIfTheServerWentAway) == 0;
  static_cast<void>(registered);
  const char* display = std::getenv("DISPLAY");
  g_display_name = display != nullptr ? display : "";
  g_watched_connection.store(connection);
  if (connection != nullptr) previous_io_handler_ = XSetIOErrorHandler(EndForLostServer);
}

ServerLossNotice::~ServerLossNotice() {
  g_watched_connection.store(nullptr);
  if (previous_io_handler_ != nullptr) XSetIOErrorHandler(previous_io_handler_);
}

CompositorLossNotice::CompositorLossNotice(bool watch) {
  if (!watch) return;
  static const bool registered = std::atexit(SayIfTheCompositorWentAway) == 0;
  static_cast<void>(registered);
  g_watching_compositor.store(true);
}

CompositorLossNotice::~CompositorLossNotice() { g_watching_compositor.store(false); }

std::unique_ptr<QApplication> StartToolkit(const char* program_name, std::string& error,
                                           ToolkitPlatform platform) {
  // The drawing is made pixel by pixel for the screen: no scaling on high-DPI screens.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  if (platform == ToolkitPlatform::kWayland) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
  } else if (platform == ToolkitPlatform::kNoDisplay) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  } else {
    // The X11 calls need the xcb platform; under Wayland that is XWayland.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  if (platform == ToolkitPlatform::kX11 && IsUnset("DISPLAY")) {
    error = "no X display (DISPLAY is not set)";
    return nullptr;
  }
  // The probe stays connected until the toolkit is: an X server whose last client leaves
  // resets, and one that resets as the toolkit connects drops that connection.
  std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> probe(
      platform == ToolkitPlatform::kX11 ? xcb_connect(nullptr, nullptr) : nullptr,
      [](xcb_connection_t* connection) {
        if (connection != nullptr) xcb_disconnect(connection);
      });
  if (probe != nullptr && xcb_connection_has_error(probe.get()) != 0) {
    error = std::string("cannot open the X display ") + std::getenv("DISPLAY");
    return nullptr;
  }
  NeverStartASessionBus();
  qInstallMessageHandler(KeepOnlyToolkitErrors);
  // Before the first window: the toolkit takes the X11 class from here.
  QCoreApplication::setApplicationName(kApplicationName);
  // The toolkit keeps references to these for its whole life.
  static int argc = 1;
  static std::string name = program_name != nullptr ? program_name : "quorvels";
  static char* argv[] = {name.data(), nullptr};
  auto app = std::make_unique<QApplication>(argc, argv);
  // Every pointer move counts for the saver, so queued moves must not be merged into one. The
  // xcb plugin switches the merging on while the application starts, hence only here.
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  QApplication::setQuitOnLastWindowClosed(false);
  InstallAccessibleWidgets();
  return app;
}

xcb_connection_t* ToolkitConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 != nullptr) return x11->connection();
  // libxcb's shared connection in error; disconnecting it does nothing.
  static xcb_connection_t* const kNoServer = xcb_connect_to_fd(-1, nullptr);
  return kNoServer;
}

}  // namespace quorvels::qt
