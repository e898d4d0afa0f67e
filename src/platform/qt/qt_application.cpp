#include "platform/qt/qt_application.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace quorvels::qt {
namespace {

// stderr carries the program's own lines: the toolkit's chatter (a missing XDG_RUNTIME_DIR, a
// font it could not find) stays out; what it reports as an error comes through, one line.
void KeepOnlyToolkitErrors(QtMsgType type, const QMessageLogContext& /*context*/,
                           const QString& message) {
  if (type != QtCriticalMsg && type != QtFatalMsg) return;
  std::fprintf(stderr, "quorvels: %s\n", message.toLocal8Bit().constData());
  std::fflush(stderr);
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit(const char* program_name, std::string& error,
                                           ToolkitPlatform platform) {
  // The drawing is made pixel by pixel for the screen: no scaling on high-DPI screens.
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  unsetenv("QT_SCALE_FACTOR");
  unsetenv("QT_SCREEN_SCALE_FACTORS");
  if (platform == ToolkitPlatform::kWayland) {
    setenv("QT_QPA_PLATFORM", "wayland", 1);
  } else {
    // The X11 calls need the xcb platform; under Wayland that is XWayland.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
  }
  if (platform == ToolkitPlatform::kX11 &&
      (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0')) {
    error = "no X display (DISPLAY is not set)";
    return nullptr;
  }
  xcb_connection_t* probe =
      platform == ToolkitPlatform::kX11 ? xcb_connect(nullptr, nullptr) : nullptr;
  const bool reachable = probe == nullptr || xcb_connection_has_error(probe) == 0;
  if (probe != nullptr) xcb_disconnect(probe);
  if (!reachable) {
    error = std::string("cannot open the X display ") + std::getenv("DISPLAY");
    return nullptr;
  }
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
