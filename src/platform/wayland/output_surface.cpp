/*
 * Puts a wl_surface on an output and paces its buffers to the compositor. The constructor gives
 * the surface its role and commits it empty; the configure event that answers sets the size and
 * lets buffers through. Show gathers a buffer with its damage, and Commit sends them once the
 * surface is configured and no frame callback is outstanding; until then OnConfigured or
 * OnFrameDone makes the commit later. Listeners hold the object's address as their data pointer.
 */
#include "platform/wayland/output_surface.h"

#include <string>

#include "fractional-scale-v1-client-protocol.h"
#include "platform/wayland/layer_shell_protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace quorvels::wayland {
namespace {

constexpr const char* kLayerNamespace = "quorvels";
// Anchoring opposite edges is what allows the size of 0 by 0 requested below, which leaves both
// dimensions to the compositor.
constexpr uint32_t kAllEdges =
    ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP | ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
    ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT | ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT;
// More rectangles than this between two frames are shown as their bounding box.
constexpr std::size_t kMaxDamageRects = 64;

}  // namespace

OutputSurface::OutputSurface(Connection& connection, Output& output, Owner& owner,
                             std::string_view title, uint64_t id)
    : connection_(connection), output_(output), owner_(owner), id_(id), scale_(output.scale) {
  surface_ = wl_compositor_create_surface(connection_.compositor());
  wl_surface_set_user_data(surface_, this);
  if (wp_viewporter* viewporter = connection_.viewporter()) {
    // Drawn at device pixels: the viewport, not a buffer scale, maps them to the surface.
    scale_ = 1;
    viewport_ = wp_viewporter_get_viewport(viewporter, surface_);
    fractional_ = wp_fractional_scale_manager_v1_get_fractional_scale(
        connection_.fractional_scale(), surface_);
    static const wp_fractional_scale_v1_listener kFractionalListener = {
        &OutputSurface::OnPreferredScale};
    wp_fractional_scale_v1_add_listener(fractional_, &kFractionalListener, this);
  }
  wl_surface_set_buffer_scale(surface_, scale_);
  if (zwlr_layer_shell_v1* shell = connection_.layer_shell()) {
    static const zwlr_layer_surface_v1_listener kLayerListener = {&OutputSurface::OnLayerConfigure,
                                                                  &OutputSurface::OnLayerClosed};
    layer_ = zwlr_layer_shell_v1_get_layer_surface(
        shell, surface_, output_.proxy, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, kLayerNamespace);
    zwlr_layer_surface_v1_add_listener(layer_, &kLayerListener, this);
    zwlr_layer_surface_v1_set_anchor(layer_, kAllEdges);
    zwlr_layer_surface_v1_set_size(layer_, 0, 0);
    zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
  } else {
    static const xdg_surface_listener kXdgListener = {&OutputSurface::OnXdgConfigure};
    // The bounds and capabilities of later versions are not asked for.
    static const xdg_toplevel_listener kToplevelListener = {
        &OutputSurface::OnToplevelConfigure, &OutputSurface::OnToplevelClose, nullptr, nullptr};
    xdg_ = xdg_wm_base_get_xdg_surface(connection_.wm_base(), surface_);
    xdg_surface_add_listener(xdg_, &kXdgListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdg_);
    xdg_toplevel_add_listener(toplevel_, &kToplevelListener, this);
    xdg_toplevel_set_title(toplevel_, std::string(title).c_str());
    xdg_toplevel_set_app_id(toplevel_, "quorvels");
    xdg_toplevel_set_fullscreen(toplevel_, output_.proxy);
  }
  // The first commit carries no buffer: the compositor answers it with the size.
  wl_surface_commit(surface_);
}

// The role must go before the surface, and the toplevel before its xdg_surface; the protocol
// treats the other order as an error. Destroy requests are only queued in the client, so the flush
// sends them even if the event loop does not run again.
OutputSurface::~OutputSurface() {
  if (frame_ != nullptr) wl_callback_destroy(frame_);
  if (fractional_ != nullptr) wp_fractional_scale_v1_destroy(fractional_);
  if (viewport_ != nullptr) wp_viewport_destroy(viewport_);
  if (layer_ != nullptr) zwlr_layer_surface_v1_destroy(layer_);
  if (toplevel_ != nullptr) xdg_toplevel_destroy(toplevel_);
  if (xdg_ != nullptr) xdg_surface_destroy(xdg_);
  wl_surface_destroy(surface_);
  wl_display_flush(connection_.display());
}

// A newer buffer replaces one still waiting, so a picture in between may never be committed, but
// its damage stays in damage_. A null buffer changes nothing.
void OutputSurface::Show(std::shared_ptr<ShmBuffer> buffer, const std::vector<PixelRect>& damage) {
  if (buffer == nullptr) return;
  // Another buffer of the same chain holds the picture shown plus the damage: only the
  // damage is new to the surface.
  const ShmBuffer* last = next_ != nullptr ? next_.get() : attached_.get();
  // Damage counts from the waiting buffer if there is one, else from the attached one. Picture
  // number 0 matches nothing: two different buffers numbered 0 are unrelated, and the whole new
  // one is damaged.
  const bool continues =
      last != nullptr &&
      (last == buffer.get() || (buffer->picture() != 0 && buffer->picture() == last->picture()));
  if (!continues) {
    damage_ = {{0, 0, buffer->width(), buffer->height()}};
  } else {
    damage_.insert(damage_.end(), damage.begin(), damage.end());
  }
  // With 60 rectangles waiting and 5 added, the 65 become one box: more pixels are repainted, but
  // fewer requests are sent.
  if (damage_.size() > kMaxDamageRects) {
    PixelRect box{};
    for (const PixelRect& r : damage_) box = box.Union(r);
    damage_ = {box};
  }
  next_ = std::move(buffer);
  commit_due_ = true;
  if (configured_ && frame_ == nullptr) Commit();
}

// Sends the waiting buffer once; without a new Show a second call returns at the first line.
// Callers make sure frame_ is null, because it is overwritten here.
void OutputSurface::Commit() {
  if (!commit_due_ || next_ == nullptr) return;
  commit_due_ = false;
  wl_surface_attach(surface_, next_->buffer(), 0, 0);
  for (const PixelRect& r : damage_) {
    // Damage is in buffer pixels, so it needs no conversion for the buffer scale or the viewport.
    wl_surface_damage_buffer(surface_, r.left, r.top, r.Width(), r.Height());
  }
  damage_.clear();
  attached_ = next_;
  // The compositor reads it from now until it releases it.
  attached_->Hold();
  static const wl_callback_listener kFrameListener = {&OutputSurface::OnFrameDone};
  // The callback has to be requested before the commit, since it is part of the state the commit
  // applies.
  frame_ = wl_surface_frame(surface_);
  wl_callback_add_listener(frame_, &kFrameListener, this);
  wl_surface_commit(surface_);
}

void OutputSurface::OnConfigured(uint32_t serial) {
  if (layer_ != nullptr) zwlr_layer_surface_v1_ack_configure(layer_, serial);
  if (xdg_ != nullptr) xdg_surface_ack_configure(xdg_, serial);
  const bool first = !configured_;
  configured_ = true;
  if (first && next_ != nullptr) {
    // Nothing was shown yet: everything is new.
    damage_ = {{0, 0, next_->width(), next_->height()}};
    commit_due_ = true;
  }
  // Commit sets frame_ when it sends a buffer, so the bare commit below runs only if there was
  // nothing new to send. On a first configure without a buffer neither commits, and the first Show
  // carries the acknowledgement.
  if (frame_ == nullptr) Commit();
  // A later configure (the same size) needs a commit to take its acknowledgement along.
  if (!first && frame_ == nullptr) wl_surface_commit(surface_);
}

void OutputSurface::OnLayerConfigure(void* data, zwlr_layer_surface_v1* /*layer*/, uint32_t serial,
                                     uint32_t width, uint32_t height) {
  auto& self = *static_cast<OutputSurface*>(data);
  self.logical_width_ = static_cast<int32_t>(width);
  self.logical_height_ = static_cast<int32_t>(height);
  // The destination takes effect with the next commit, so it is set before OnConfigured, which may
  // make one.
  self.SetDestination();
  self.OnConfigured(serial);
}

// A size of 0 leaves the choice to the client, so the last known size stays. The serial to
// acknowledge comes with the xdg_surface configure event that ends the sequence.
void OutputSurface::OnToplevelConfigure(void* data, xdg_toplevel* /*toplevel*/, int32_t width,
                                        int32_t height, wl_array* /*states*/) {
  auto& self = *static_cast<OutputSurface*>(data);
  if (width > 0 && height > 0) {
    self.logical_width_ = width;
    self.logical_height_ = height;
  }
  self.SetDestination();
}

void OutputSurface::OnPreferredScale(void* data, wp_fractional_scale_v1* /*fractional*/,
                                     uint32_t scale) {
  static_cast<OutputSurface*>(data)->preferred_scale_ = scale;
}

void OutputSurface::SetDestination() {
  if (viewport_ == nullptr) return;
  int32_t width = logical_width_;
  int32_t height = logical_height_;
  if (width <= 0 || height <= 0) {
    width = output_.logical_width;
    height = output_.logical_height;
  }
  // The protocol rejects a destination of zero or less, so none is sent while both sources lack a
  // size.
  if (width > 0 && height > 0) wp_viewport_set_destination(viewport_, width, height);
}

// A picture 2880 pixels wide on a surface 1920 wide gives 1.5, so an input x of 100 falls on pixel
// 150. If either width is missing, the preferred scale stands in: 180 / 120 is also 1.5.
double OutputSurface::InputScale() const {
  if (viewport_ == nullptr) return scale_;
  const int32_t logical = logical_width_ > 0 ? logical_width_ : output_.logical_width;
  const PixelSize picture = connection_.PictureSize(output_);
  if (logical <= 0 || picture.width <= 0) {
    return preferred_scale_ > 0 ? preferred_scale_ / 120.0 : 1.0;
  }
  return static_cast<double>(picture.width) / logical;
}

void OutputSurface::OnLayerClosed(void* data, zwlr_layer_surface_v1* /*layer*/) {
  auto& self = *static_cast<OutputSurface*>(data);
  self.owner_.OnSurfaceClosed(self);
}

void OutputSurface::OnXdgConfigure(void* data, xdg_surface* /*xdg*/, uint32_t serial) {
  static_cast<OutputSurface*>(data)->OnConfigured(serial);
}

void OutputSurface::OnToplevelClose(void* data, xdg_toplevel* /*toplevel*/) {
  auto& self = *static_cast<OutputSurface*>(data);
  self.owner_.OnCloseRequested(self);
}

void OutputSurface::OnFrameDone(void* data, wl_callback* callback, uint32_t time) {
  auto& self = *static_cast<OutputSurface*>(data);
  wl_callback_destroy(callback);
  // The callback fires once and is gone now; frame_ must be null before Commit stores a new one.
  // If no Show came meanwhile, Commit does nothing and the frames pause until the next Show.
  self.frame_ = nullptr;
  self.cadence_.FrameDone(time);
  self.Commit();
}

}  // namespace quorvels::wayland
