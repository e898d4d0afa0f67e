/*
 * Binds the compositor's globals and keeps the list of outputs current. Open connects, lets two
 * round trips run the registry and output callbacks, and then checks that the globals its purpose
 * needs were found. The callbacks get the Connection as their data, except those of xdg-output,
 * which get the Output itself. Later the same callbacks run whenever the display's default queue
 * is dispatched, and report outputs and seat capabilities through the on_ hooks. The Output
 * pointers handed out are owned by outputs_ and last until that output is removed or the
 * connection ends.
 */
#include "platform/wayland/wayland_connection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ext-idle-notify-v1-client-protocol.h"
#include "fractional-scale-v1-client-protocol.h"
#include "idle-client-protocol.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace quorvels::wayland {
namespace {

// The versions whose requests and events the backend uses: buffer scale and damage_buffer
// (compositor 4), the seat's frame events (5), the output's scale and done (2), release (3).
constexpr uint32_t kCompositorVersion = 4;
constexpr uint32_t kSeatVersion = 5;
constexpr uint32_t kOutputVersion = 3;
constexpr uint32_t kLayerShellVersion = 3;
constexpr uint32_t kWmBaseVersion = 2;
// Version 2 tells a changed logical size with a done of its own, 3 with the output's done.
constexpr uint32_t kXdgOutputVersion = 3;

// libwayland aborts on an event whose handler is null, so events of no interest still get an empty
// one.
void OnLogicalPosition(void*, zxdg_output_v1*, int32_t, int32_t) {}
void OnXdgOutputDone(void*, zxdg_output_v1*) {}
void OnXdgOutputName(void*, zxdg_output_v1*, const char*) {}
void OnXdgOutputDescription(void*, zxdg_output_v1*, const char*) {}

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t offered,
        uint32_t wanted) {
  // Asking for more than is offered is a protocol error that ends the connection, so the lower
  // version is bound: offered 6 and wanted 4 gives 4, offered 2 and wanted 3 gives 2.
  return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

}  // namespace

const wl_registry_listener Connection::kRegistryListener = {&Connection::OnGlobal,
                                                            &Connection::OnGlobalRemove};

// The name and description events belong to version 4 of wl_output; outputs are bound at 3 at
// most, so those two handlers only fill the struct.
const wl_output_listener Connection::kOutputListener = {
    &Connection::OnOutputGeometry, &Connection::OnOutputMode, &Connection::OnOutputDone,
    &Connection::OnOutputScale,    &Connection::OnOutputName, &Connection::OnOutputDescription};

std::string DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "(WAYLAND_DISPLAY is not set)";
}

bool CompositorReachable(std::string& error) {
  wl_display* probe = wl_display_connect(nullptr);
  if (probe == nullptr) {
    error = "cannot connect to the Wayland compositor " + DisplayName();
    return false;
  }
  wl_display_disconnect(probe);
  return true;
}

std::unique_ptr<Connection> Connection::Open(std::string& error, Purpose purpose) {
  // Each early return below drops this object, so the destructor has to cope with a connection
  // that is only partly set up.
  std::unique_ptr<Connection> c(new Connection());
  c->display_ = wl_display_connect(nullptr);
  if (c->display_ == nullptr) {
    error = "cannot connect to the Wayland compositor " + DisplayName();
    return nullptr;
  }
  c->registry_ = wl_display_get_registry(c->display_);
  wl_registry_add_listener(c->registry_, &kRegistryListener, c.get());
  // The globals, then the outputs' descriptions that binding them asked for.
  if (!c->Roundtrip()) {
    error = "the Wayland compositor closed the connection";
    return nullptr;
  }
  // An output announced before the xdg-output manager could not ask for its logical size yet, so
  // it does now. Those that already asked are skipped, and the order of the globals does not
  // matter.
  for (const auto& output : c->outputs_) c->FollowLogicalSize(*output);
  // The binds were made while the first round trip dispatched the globals, so the events they
  // cause are sure to be in only after this second one. Without it Outputs() could still be empty.
  if (!c->Roundtrip()) {
    error = "the Wayland compositor closed the connection";
    return nullptr;
  }
  if (purpose == Purpose::kIdle) {
    if (c->idle_notifier_ == nullptr && c->kde_idle_ == nullptr) {
      error = "the Wayland compositor offers neither ext_idle_notifier_v1 nor org_kde_kwin_idle";
      return nullptr;
    }
    if (c->seat_ == nullptr) {
      error = "the Wayland compositor offers no wl_seat, whose idle time is watched";
      return nullptr;
    }
    return c;
  }
  if (c->compositor_ == nullptr || c->shm_ == nullptr) {
    error = "the Wayland compositor offers no wl_compositor or wl_shm";
    return nullptr;
  }
  // The version kept is the bound one, already capped at 4, so this refuses offers of 1 to 3,
  // where damage_buffer is missing.
  if (c->compositor_version_ < kCompositorVersion) {
    error = "the Wayland compositor's wl_compositor is older than version 4";
    return nullptr;
  }
  if (c->layer_shell_ == nullptr && c->wm_base_ == nullptr) {
    error = "the Wayland compositor offers neither zwlr_layer_shell_v1 nor xdg_wm_base";
    return nullptr;
  }
  return c;
}

// Proxies go before the display they belong to, and each xdg_output before its wl_output. The null
// tests serve an Open that failed midway as well as globals the compositor lacks.
Connection::~Connection() {
  for (const auto& output : outputs_) {
    if (output->xdg_output != nullptr) zxdg_output_v1_destroy(output->xdg_output);
    // Release is a request that tells the compositor the output is no longer used. It exists from
    // version 3 on; for an older output only the local proxy can be destroyed.
    if (wl_output_get_version(output->proxy) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output->proxy);
    } else {
      wl_output_destroy(output->proxy);
    }
  }
  if (idle_notifier_ != nullptr) ext_idle_notifier_v1_destroy(idle_notifier_);
  // KDE's manager has no destructor request: the proxy alone goes.
  if (kde_idle_ != nullptr) org_kde_kwin_idle_destroy(kde_idle_);
  if (seat_ != nullptr) wl_seat_destroy(seat_);
  if (xdg_outputs_ != nullptr) zxdg_output_manager_v1_destroy(xdg_outputs_);
  if (viewporter_ != nullptr) wp_viewporter_destroy(viewporter_);
  if (fractional_ != nullptr) wp_fractional_scale_manager_v1_destroy(fractional_);
  if (wm_base_ != nullptr) xdg_wm_base_destroy(wm_base_);
  if (layer_shell_ != nullptr) zwlr_layer_shell_v1_destroy(layer_shell_);
  if (shm_ != nullptr) wl_shm_destroy(shm_);
  if (compositor_ != nullptr) wl_compositor_destroy(compositor_);
  if (registry_ != nullptr) wl_registry_destroy(registry_);
  if (display_ != nullptr) {
    // The destroy requests above are merely buffered, and disconnecting does not send them.
    wl_display_flush(display_);
    wl_display_disconnect(display_);
  }
}

std::vector<Output*> Connection::Outputs() const {
  std::vector<Output*> described;
  for (const auto& output : outputs_) {
    // Before its first done event an output may have a size but no scale yet, or neither, so it is
    // left out.
    if (output->described) described.push_back(output.get());
  }
  return described;
}

bool Connection::Roundtrip() { return wl_display_roundtrip(display_) >= 0; }

// Output listeners carry the Connection as their data, so each event finds its output by proxy.
// Null means the output is not in the list, and the callers then ignore the event.
Output* Connection::FindOutput(wl_output* proxy) {
  for (const auto& output : outputs_) {
    if (output->proxy == proxy) return output.get();
  }
  return nullptr;
}

// Runs for each global at the start and for those added later. The null tests keep the first of a
// kind, so a second seat is ignored, while each output of version 2 or more gets its own entry.
void Connection::OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                          uint32_t version) {
  auto& c = *static_cast<Connection*>(data);
  const std::string_view kind(interface);
  if (kind == wl_compositor_interface.name && c.compositor_ == nullptr) {
    c.compositor_version_ = std::min(version, kCompositorVersion);
    c.compositor_ =
        Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, kCompositorVersion);
  } else if (kind == wl_shm_interface.name && c.shm_ == nullptr) {
    c.shm_ = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
  } else if (kind == zwlr_layer_shell_v1_interface.name && c.layer_shell_ == nullptr) {
    c.layer_shell_ = Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface,
                                               version, kLayerShellVersion);
  } else if (kind == xdg_wm_base_interface.name && c.wm_base_ == nullptr) {
    c.wm_base_ = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
    static const xdg_wm_base_listener kWmBaseListener = {&Connection::OnPing};
    xdg_wm_base_add_listener(c.wm_base_, &kWmBaseListener, &c);
  } else if (kind == wl_seat_interface.name && c.seat_ == nullptr) {
    c.seat_version_ = std::min(version, kSeatVersion);
    c.seat_ = Bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
    static const wl_seat_listener kSeatListener = {&Connection::OnSeatCapabilities,
                                                   &Connection::OnSeatName};
    wl_seat_add_listener(c.seat_, &kSeatListener, &c);
  } else if (kind == ext_idle_notifier_v1_interface.name && c.idle_notifier_ == nullptr) {
    c.idle_notifier_ =
        Bind<ext_idle_notifier_v1>(registry, name, &ext_idle_notifier_v1_interface, version, 1);
  } else if (kind == org_kde_kwin_idle_interface.name && c.kde_idle_ == nullptr) {
    c.kde_idle_ = Bind<org_kde_kwin_idle>(registry, name, &org_kde_kwin_idle_interface, version, 1);
  } else if (kind == wl_output_interface.name && version >= 2) {
    // Version 1 has no done event, so an output that old would never count as described; it is not
    // bound at all.
    auto output = std::make_unique<Output>();
    output->global_name = name;
    output->proxy = Bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
    wl_output_add_listener(output->proxy, &kOutputListener, &c);
    // This serves outputs plugged in after Open. During Open the manager may not be bound yet, and
    // the call then does nothing.
    c.FollowLogicalSize(*output);
    c.outputs_.push_back(std::move(output));
  } else if (kind == zxdg_output_manager_v1_interface.name && c.xdg_outputs_ == nullptr) {
    c.xdg_outputs_ = Bind<zxdg_output_manager_v1>(registry, name, &zxdg_output_manager_v1_interface,
                                                  version, kXdgOutputVersion);
  } else if (kind == wp_viewporter_interface.name && c.viewporter_ == nullptr) {
    c.viewporter_ = Bind<wp_viewporter>(registry, name, &wp_viewporter_interface, version, 1);
  } else if (kind == wp_fractional_scale_manager_v1_interface.name && c.fractional_ == nullptr) {
    c.fractional_ = Bind<wp_fractional_scale_manager_v1>(
        registry, name, &wp_fractional_scale_manager_v1_interface, version, 1);
  }
}

void Connection::OnGlobalRemove(void* data, wl_registry* /*registry*/, uint32_t name) {
  auto& c = *static_cast<Connection*>(data);
  auto it = std::find_if(c.outputs_.begin(), c.outputs_.end(),
                         [name](const auto& output) { return output->global_name == name; });
  // Only outputs are looked up by their global name: the removal of another global, such as the
  // seat, changes nothing here.
  if (it == c.outputs_.end()) return;
  // The output leaves the list before the hook runs, so Outputs() called from the hook no longer
  // has it, yet the reference the hook gets stays valid until this function returns.
  std::unique_ptr<Output> gone = std::move(*it);
  c.outputs_.erase(it);
  // An output that goes before its first done event was never told as added, so its removal is not
  // told either.
  if (gone->described && c.on_output_removed) c.on_output_removed(*gone);
  if (gone->xdg_output != nullptr) zxdg_output_v1_destroy(gone->xdg_output);
  if (wl_output_get_version(gone->proxy) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
    wl_output_release(gone->proxy);
  } else {
    wl_output_destroy(gone->proxy);
  }
}

void Connection::FollowLogicalSize(Output& output) {
  // Open and OnGlobal may both call this for one output; the second test keeps it to a single
  // xdg_output.
  if (xdg_outputs_ == nullptr || output.xdg_output != nullptr) return;
  static const zxdg_output_v1_listener kListener = {&OnLogicalPosition, &Connection::OnLogicalSize,
                                                    &OnXdgOutputDone, &OnXdgOutputName,
                                                    &OnXdgOutputDescription};
  output.xdg_output = zxdg_output_manager_v1_get_xdg_output(xdg_outputs_, output.proxy);
  // The listener keeps the Output's address. It stays good when outputs_ grows, because the vector
  // moves the owning pointers and not the outputs.
  zxdg_output_v1_add_listener(output.xdg_output, &kListener, &output);
}

void Connection::OnLogicalSize(void* data, zxdg_output_v1* /*xdg_output*/, int32_t width,
                               int32_t height) {
  auto& output = *static_cast<Output*>(data);
  // The size is only stored here: on_output_changed runs from OnOutputDone, once the whole change
  // is in.
  output.logical_width = width;
  output.logical_height = height;
}

PixelSize Connection::PictureSize(const Output& output) const {
  // viewporter() is null unless fractional scaling is offered too. A logical size of 0 was never
  // told, which leaves the mode as the only size known.
  if (viewporter() != nullptr || output.logical_width <= 0 || output.logical_height <= 0) {
    return {output.width, output.height};
  }
  // Each side reaches every device pixel: a logical size the compositor rounded down (2560
  // at scale 3 is 853.33 logical pixels, told as 853) times the scale falls a pixel short, so
  // a side is at least the mode's, rounded up to a whole logical pixel. The mode is the
  // output's untransformed size: a rotated output's sides are its logical ones swapped.
  const int32_t scale = output.scale;
  // A quarter turn shows as differing orientations: logical 1080 x 1920 on a mode of 1920 x 1080
  // gives false != true, so the mode's sides are swapped. A half turn keeps the sides as they are
  // and is rightly not seen here.
  const bool turned =
      (output.logical_width > output.logical_height) != (output.width > output.height);
  const int32_t mode_width = turned ? output.height : output.width;
  const int32_t mode_height = turned ? output.width : output.height;
  const auto side = [scale](int32_t logical, int32_t device) {
    // The division rounds up: 2560 at scale 3 gives 2562 / 3 = 854, which beats the logical 853
    // and makes 2562 pixels. At a fractional scale of 1.5, told as 2, a mode side of 3840 has 2560
    // logical pixels, which beat 1920 and make 5120.
    return std::max(logical, (device + scale - 1) / scale) * scale;
  };
  return {side(output.logical_width, mode_width), side(output.logical_height, mode_height)};
}

void Connection::OnOutputMode(void* data, wl_output* proxy, uint32_t flags, int32_t width,
                              int32_t height, int32_t refresh) {
  Output* output = static_cast<Connection*>(data)->FindOutput(proxy);
  // A compositor may also list modes that are not in use; storing one of those would give the
  // output a wrong size.
  if (output == nullptr || (flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  output->width = width;
  output->height = height;
  output->refresh_mhz = refresh;
}

void Connection::OnOutputScale(void* data, wl_output* proxy, int32_t factor) {
  Output* output = static_cast<Connection*>(data)->FindOutput(proxy);
  // PictureSize divides by the scale, so it is kept at 1 or more.
  if (output != nullptr) output->scale = std::max(factor, 1);
}

// Done closes a group of events, so the hooks see mode and scale changed together. The first one
// makes the output described and tells it as added; each later one tells it as changed.
void Connection::OnOutputDone(void* data, wl_output* proxy) {
  auto& c = *static_cast<Connection*>(data);
  Output* output = c.FindOutput(proxy);
  if (output == nullptr) return;
  if (output->described) {
    if (c.on_output_changed) c.on_output_changed(*output);
    return;
  }
  // Set before the hook is called, so that Outputs() already includes this output there.
  output->described = true;
  // Outputs found during Open come before the caller holds the connection and can set a hook, so
  // it must read those from Outputs().
  if (c.on_output_added) c.on_output_added(*output);
}

void Connection::OnSeatCapabilities(void* data, wl_seat* /*seat*/, uint32_t capabilities) {
  auto& c = *static_cast<Connection*>(data);
  // Stored as well as told: capabilities that arrive during Open come before a hook can be set,
  // and are read with seat_capabilities().
  c.seat_capabilities_ = capabilities;
  if (c.on_seat_capabilities) c.on_seat_capabilities(capabilities);
}

void Connection::OnPing(void* /*data*/, xdg_wm_base* base, uint32_t serial) {
  // The pong must return the ping's serial; a client that leaves pings unanswered may be treated
  // as hung.
  xdg_wm_base_pong(base, serial);
}

}  // namespace quorvels::wayland
