#pragma once
// The connection to the compositor and the globals the backend binds: the compositor, shared
// memory, the shells (layer shell where the compositor has one, xdg-shell otherwise), the seat
// and every output, followed as they come and go, and the idle notifiers the idle watcher uses.
#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct wp_fractional_scale_manager_v1;
struct wp_viewporter;
struct xdg_wm_base;
struct zwlr_layer_shell_v1;
struct ext_idle_notifier_v1;
struct org_kde_kwin_idle;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace quorvels::wayland {

struct PixelSize {
  int32_t width = 0;
  int32_t height = 0;
};

// One output as the compositor describes it.
struct Output {
  wl_output* proxy = nullptr;
  uint32_t global_name = 0;
  // The current mode, in device pixels.
  int32_t width = 0;
  int32_t height = 0;
  int32_t refresh_mhz = 0;
  // The integer buffer scale (a fractional one is told as the next integer up).
  int32_t scale = 1;
  // Its size in the compositor's logical pixels, where the compositor tells it (xdg-output);
  // 0 otherwise.
  zxdg_output_v1* xdg_output = nullptr;
  int32_t logical_width = 0;
  int32_t logical_height = 0;
  // Its first description is complete (the first done event arrived).
  bool described = false;
};

// The compositor the program was told to use, for its messages.
std::string DisplayName();

// Whether the compositor takes a connection, for those that connect through another library
// which cannot fail gently (Qt aborts); `error` says why not.
bool CompositorReachable(std::string& error);

// What the connection is opened for, and so which globals it must find.
enum class Purpose {
  // The saver's surfaces: a compositor, shared memory and a shell.
  kSaver,
  // The idle watcher: a seat and an idle notifier, and no surface of its own.
  kIdle,
};

class Connection {
 public:
  // Connects to $WAYLAND_DISPLAY and learns its globals and outputs; null with `error` set
  // when there is no compositor or it lacks what `purpose` needs.
  static std::unique_ptr<Connection> Open(std::string& error, Purpose purpose = Purpose::kSaver);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  wl_display* display() const { return display_; }
  wl_compositor* compositor() const { return compositor_; }
  uint32_t compositor_version() const { return compositor_version_; }
  wl_shm* shm() const { return shm_; }
  // Null on compositors without a layer shell; the saver then uses full-screen toplevels.
  zwlr_layer_shell_v1* layer_shell() const { return layer_shell_; }
  xdg_wm_base* wm_base() const { return wm_base_; }
  // Both null unless the compositor offers both: then a surface is drawn at its exact
  // device pixels, whatever the scale, and shown at its logical size.
  wp_viewporter* viewporter() const { return fractional_ != nullptr ? viewporter_ : nullptr; }
  wp_fractional_scale_manager_v1* fractional_scale() const {
    return viewporter_ != nullptr ? fractional_ : nullptr;
  }
  // The size in device pixels of a picture that covers the output: its mode's where surfaces
  // may be drawn at exact device pixels; else its logical size at its integer buffer scale
  // (larger than the mode at a fractional scale, which the compositor scales down).
  PixelSize PictureSize(const Output& output) const;
  wl_seat* seat() const { return seat_; }
  uint32_t seat_version() const { return seat_version_; }
  // WL_SEAT_CAPABILITY_* bits as last told, and who is told of a change.
  uint32_t seat_capabilities() const { return seat_capabilities_; }
  std::function<void(uint32_t)> on_seat_capabilities;
  // The idle notifiers, each null where the compositor lacks it: the staging protocol, and
  // KDE's older one, which is all that some compositors (sway 1.7) offer.
  ext_idle_notifier_v1* idle_notifier() const { return idle_notifier_; }
  org_kde_kwin_idle* kde_idle() const { return kde_idle_; }

  // Described outputs in the order the compositor announced them: the first one is where
  // the picture goes.
  std::vector<Output*> Outputs() const;

  // Told once an output is first described, when its description changes later (a new scale
  // or mode), and before one that went away is destroyed.
  std::function<void(Output&)> on_output_added;
  std::function<void(Output&)> on_output_changed;
  std::function<void(Output&)> on_output_removed;

  // Sends everything queued and waits until the compositor has handled it.
  bool Roundtrip();
  bool Failed() const { return wl_display_get_error(display_) != 0; }

 private:
  Connection() = default;

  static void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                       uint32_t version);
  static void OnGlobalRemove(void* data, wl_registry* registry, uint32_t name);
  static void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                               const char*, const char*, int32_t) {}
  static void OnOutputMode(void* data, wl_output* output, uint32_t flags, int32_t width,
                           int32_t height, int32_t refresh);
  static void OnOutputDone(void* data, wl_output* output);
  static void OnOutputScale(void* data, wl_output* output, int32_t factor);
  static void OnOutputName(void*, wl_output*, const char*) {}
  static void OnOutputDescription(void*, wl_output*, const char*) {}
  static void OnSeatCapabilities(void* data, wl_seat* seat, uint32_t capabilities);
  static void OnSeatName(void*, wl_seat*, const char*) {}
  static void OnPing(void* data, xdg_wm_base* base, uint32_t serial);
  static void OnLogicalSize(void* data, zxdg_output_v1* xdg_output, int32_t width, int32_t height);
  void FollowLogicalSize(Output& output);

  Output* FindOutput(wl_output* proxy);

  wl_display* display_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_compositor* compositor_ = nullptr;
  uint32_t compositor_version_ = 0;
  wl_shm* shm_ = nullptr;
  zwlr_layer_shell_v1* layer_shell_ = nullptr;
  xdg_wm_base* wm_base_ = nullptr;
  zxdg_output_manager_v1* xdg_outputs_ = nullptr;
  wp_viewporter* viewporter_ = nullptr;
  wp_fractional_scale_manager_v1* fractional_ = nullptr;
  wl_seat* seat_ = nullptr;
  uint32_t seat_version_ = 0;
  uint32_t seat_capabilities_ = 0;
  ext_idle_notifier_v1* idle_notifier_ = nullptr;
  org_kde_kwin_idle* kde_idle_ = nullptr;
  std::vector<std::unique_ptr<Output>> outputs_;

  static const wl_registry_listener kRegistryListener;
  static const wl_output_listener kOutputListener;
};

}  // namespace quorvels::wayland
