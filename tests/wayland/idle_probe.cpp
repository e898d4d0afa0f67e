// The compositor's idle notifications and idle inhibitors as the end-to-end tests see them:
//   idle_probe offers               the idle protocols the compositor offers, one a line
//   idle_probe watch MS [ext|kde]   a watch of MS ms through WaylandIdleMonitor (on the named
//                                   protocol, else the monitor's choice): prints "source NAME",
//                                   then "idle" and "resumed" as they come
//   idle_probe inhibit              a small window holding an idle inhibitor: prints
//                                   "inhibiting" once it shows; on SIGUSR1 it destroys the
//                                   inhibitor, prints "released" and keeps the window
//   idle_probe window [fullscreen]  the same window without an inhibitor (full-screen on the
//                                   output the compositor chooses): prints "shown"
// Each line is flushed as it is printed, so a test can wait for it.
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "platform/posix/monotonic_tick.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_event_loop.h"
#include "platform/wayland/wayland_idle_monitor.h"
#include "xdg-shell-client-protocol.h"

namespace {

using quorvels::wayland::Connection;
using quorvels::wayland::Purpose;
using quorvels::wayland::WaylandEventLoop;
using quorvels::wayland::WaylandIdleMonitor;

void Say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "idle_probe: %s\n", message.c_str());
  return 1;
}

// Globals the backend's connection does not bind, found on a registry of the probe's own.
struct ExtraGlobals {
  zwp_idle_inhibit_manager_v1* inhibit_manager = nullptr;
  bool ext_idle = false;
  bool kde_idle = false;
};

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t /*version*/) {
  auto& g = *static_cast<ExtraGlobals*>(data);
  const std::string_view kind(interface);
  if (kind == zwp_idle_inhibit_manager_v1_interface.name && g.inhibit_manager == nullptr) {
    g.inhibit_manager = static_cast<zwp_idle_inhibit_manager_v1*>(
        wl_registry_bind(registry, name, &zwp_idle_inhibit_manager_v1_interface, 1));
  } else if (kind == "ext_idle_notifier_v1") {
    g.ext_idle = true;
  } else if (kind == "org_kde_kwin_idle") {
    g.kde_idle = true;
  }
}
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

ExtraGlobals FindExtraGlobals(Connection& connection, wl_registry*& registry) {
  ExtraGlobals g;
  static const wl_registry_listener kListener = {&OnGlobal, &OnGlobalRemove};
  registry = wl_display_get_registry(connection.display());
  wl_registry_add_listener(registry, &kListener, &g);
  connection.Roundtrip();
  return g;
}

int Offers() {
  std::string error;
  std::unique_ptr<Connection> connection = Connection::Open(error);
  if (connection == nullptr) return Fail(error);
  wl_registry* registry = nullptr;
  ExtraGlobals g = FindExtraGlobals(*connection, registry);
  if (g.ext_idle) Say("ext_idle_notifier_v1");
  if (g.kde_idle) Say("org_kde_kwin_idle");
  if (g.inhibit_manager != nullptr) {
    Say("zwp_idle_inhibit_manager_v1");
    zwp_idle_inhibit_manager_v1_destroy(g.inhibit_manager);
  }
  wl_registry_destroy(registry);
  return 0;
}

class PrintingListener : public quorvels::IdleListener {
 public:
  void OnIdle() override { Say("idle"); }
  void OnResumed() override { Say("resumed"); }
};

int Watch(uint32_t timeout_ms, std::string_view protocol_name) {
  WaylandIdleMonitor::Protocol protocol = WaylandIdleMonitor::Protocol::kAny;
  if (protocol_name == "ext") protocol = WaylandIdleMonitor::Protocol::kExtIdleNotify;
  if (protocol_name == "kde") protocol = WaylandIdleMonitor::Protocol::kKdeIdle;
  std::string error;
  std::unique_ptr<Connection> connection = Connection::Open(error, Purpose::kIdle);
  if (connection == nullptr) return Fail(error);
  quorvels::posix::MonotonicClock clock;
  WaylandEventLoop events(*connection, clock);
  bool lost = false;
  events.OnConnectionLost([&lost] { lost = true; });
  std::unique_ptr<WaylandIdleMonitor> monitor =
      WaylandIdleMonitor::Create(*connection, events, protocol);
  if (monitor == nullptr) return Fail("the compositor does not offer that idle protocol");
  PrintingListener listener;
  std::unique_ptr<quorvels::IdleWatch> watch = monitor->Watch(timeout_ms, listener);
  std::printf("source %s\n", monitor->Source());
  std::fflush(stdout);
  while (!lost) events.WaitForEvents();
  watch.reset();
  return Fail("the compositor went away");
}

// A small window of one colour (336699), which holds the inhibitor: the compositors apply an
// inhibitor only while its surface is visible.
struct ProbeWindow {
  Connection* connection = nullptr;
  wl_surface* surface = nullptr;
  xdg_surface* shell_surface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  std::shared_ptr<quorvels::wayland::ShmBuffer> buffer;
  // The compositor's size where it gives one (a full-screen window's), else the window's own.
  int32_t width = 160;
  int32_t height = 120;
  bool shown = false;
  bool closed = false;

  static void OnConfigure(void* data, xdg_surface* shell_surface, uint32_t serial) {
    auto& w = *static_cast<ProbeWindow*>(data);
    xdg_surface_ack_configure(shell_surface, serial);
    if (w.shown) return;
    w.buffer = quorvels::wayland::ShmBuffer::Create(w.connection->shm(), w.width, w.height);
    if (w.buffer == nullptr) return;
    std::fill(w.buffer->Memory(), w.buffer->Memory() + w.buffer->Size(), 0x00336699);
    wl_surface_attach(w.surface, w.buffer->buffer(), 0, 0);
    wl_surface_damage_buffer(w.surface, 0, 0, w.width, w.height);
    wl_surface_commit(w.surface);
    w.shown = true;
  }
  static void OnToplevelConfigure(void* data, xdg_toplevel*, int32_t width, int32_t height,
                                  wl_array*) {
    auto& w = *static_cast<ProbeWindow*>(data);
    if (width > 0 && height > 0 && !w.shown) {
      w.width = width;
      w.height = height;
    }
  }
  static void OnToplevelClose(void* data, xdg_toplevel*) {
    static_cast<ProbeWindow*>(data)->closed = true;
  }
};

int ShowWindow(bool inhibit, bool fullscreen) {
  // The release comes as a signal, which a test sends to the probe however it was started.
  sigset_t release_set;
  sigemptyset(&release_set);
  sigaddset(&release_set, SIGUSR1);
  sigprocmask(SIG_BLOCK, &release_set, nullptr);
  const int release_signal = signalfd(-1, &release_set, SFD_CLOEXEC);
  if (release_signal < 0) return Fail("cannot watch SIGUSR1");
  std::string error;
  std::unique_ptr<Connection> connection = Connection::Open(error);
  if (connection == nullptr) return Fail(error);
  if (connection->wm_base() == nullptr) return Fail("the compositor offers no xdg_wm_base");
  wl_registry* registry = nullptr;
  ExtraGlobals g = FindExtraGlobals(*connection, registry);
  if (inhibit && g.inhibit_manager == nullptr) {
    return Fail("the compositor offers no zwp_idle_inhibit_manager_v1");
  }
  ProbeWindow window;
  window.connection = connection.get();
  window.surface = wl_compositor_create_surface(connection->compositor());
  window.shell_surface = xdg_wm_base_get_xdg_surface(connection->wm_base(), window.surface);
  static const xdg_surface_listener kSurfaceListener = {&ProbeWindow::OnConfigure};
  xdg_surface_add_listener(window.shell_surface, &kSurfaceListener, &window);
  window.toplevel = xdg_surface_get_toplevel(window.shell_surface);
  // The later events (bounds, capabilities) do not come at the version the connection binds.
  static const xdg_toplevel_listener kToplevelListener = {
      &ProbeWindow::OnToplevelConfigure, &ProbeWindow::OnToplevelClose, nullptr, nullptr};
  xdg_toplevel_add_listener(window.toplevel, &kToplevelListener, &window);
  xdg_toplevel_set_title(window.toplevel, "idle inhibitor");
  xdg_toplevel_set_app_id(window.toplevel, "idle_probe");
  if (fullscreen) xdg_toplevel_set_fullscreen(window.toplevel, nullptr);
  zwp_idle_inhibitor_v1* inhibitor =
      inhibit ? zwp_idle_inhibit_manager_v1_create_inhibitor(g.inhibit_manager, window.surface)
              : nullptr;
  wl_surface_commit(window.surface);
  while (!window.shown && !window.closed) {
    if (wl_display_dispatch(connection->display()) < 0) break;
  }
  if (!window.shown || !connection->Roundtrip()) return Fail("the inhibitor's window never showed");
  Say(inhibit ? "inhibiting" : "shown");

  quorvels::posix::MonotonicClock clock;
  WaylandEventLoop events(*connection, clock);
  bool lost = false;
  events.OnConnectionLost([&lost] { lost = true; });
  events.Watch(release_signal, [&] {
    signalfd_siginfo info{};
    if (read(release_signal, &info, sizeof info) != sizeof info || inhibitor == nullptr) return;
    zwp_idle_inhibitor_v1_destroy(inhibitor);
    inhibitor = nullptr;
    connection->Roundtrip();
    Say("released");
  });
  while (!lost && !window.closed) events.WaitForEvents();
  if (inhibitor != nullptr) zwp_idle_inhibitor_v1_destroy(inhibitor);
  xdg_toplevel_destroy(window.toplevel);
  xdg_surface_destroy(window.shell_surface);
  wl_surface_destroy(window.surface);
  if (g.inhibit_manager != nullptr) zwp_idle_inhibit_manager_v1_destroy(g.inhibit_manager);
  wl_registry_destroy(registry);
  close(release_signal);
  return window.closed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view action = argc > 1 ? argv[1] : "";
  if (action == "offers") return Offers();
  if (action == "watch" && argc > 2) {
    return Watch(static_cast<uint32_t>(std::stoul(argv[2])), argc > 3 ? argv[3] : "");
  }
  if (action == "inhibit") return ShowWindow(true, false);
  if (action == "window") {
    return ShowWindow(false, argc > 2 && std::string_view(argv[2]) == "fullscreen");
  }
  std::fprintf(stderr,
               "usage: idle_probe offers | watch MS [ext|kde] | inhibit | window [fullscreen]\n");
  return 2;
}
