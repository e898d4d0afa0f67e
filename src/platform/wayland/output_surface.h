#pragma once
// One surface of the saver on one output, above everything: on the layer shell's overlay
// layer, anchored to the four edges, ignoring every other surface's exclusive zone and taking
// the keyboard; where the compositor has no layer shell, an xdg toplevel full screen on that
// output. Where the compositor offers fractional scales with viewports, its buffer is drawn at
// the output's device pixels and shown at the surface's logical size; elsewhere it has the
// output's integer scale (one buffer pixel is one device pixel at an integer scale; at a
// fractional one the compositor scales the picture down to the output).
// Presents are joined to the compositor's frame callbacks: what changes while a frame is on
// its way is damaged together when the compositor asks for the next.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/raster/geometry.h"
#include "platform/ui/frame_cadence.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"

struct wl_callback;
struct wp_fractional_scale_v1;
struct wp_viewport;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_surface_v1;

namespace quorvels::wayland {

class OutputSurface {
 public:
  // Told from within the compositor's dispatch: act later, not in the call.
  class Owner {
   public:
    virtual ~Owner() = default;
    // The compositor took the surface away (its output went, or it closed the layer).
    virtual void OnSurfaceClosed(OutputSurface& surface) = 0;
    // The window manager asked the toplevel to close.
    virtual void OnCloseRequested(OutputSurface& surface) = 0;
  };

  // `id` names this surface for its owner, unlike its address, which a later one may reuse.
  OutputSurface(Connection& connection, Output& output, Owner& owner, std::string_view title,
                uint64_t id);
  ~OutputSurface();
  OutputSurface(const OutputSurface&) = delete;
  OutputSurface& operator=(const OutputSurface&) = delete;

  uint64_t id() const { return id_; }
  wl_surface* surface() const { return surface_; }
  Output& output() const { return output_; }
  // An xdg toplevel, which the window manager may deactivate, not a layer surface.
  bool toplevel() const { return toplevel_ != nullptr; }
  // Picture pixels per surface coordinate, for input: the buffer scale, or with a viewport
  // the picture's width over the surface's logical width.
  double InputScale() const;

  // The last commit's frame is not done yet: a Show now would wait for it.
  bool AwaitsFrame() const { return frame_ != nullptr; }
  // How often the compositor has done this surface's frames.
  const FrameCadence& cadence() const { return cadence_; }
  // Nothing was shown on it yet.
  bool Fresh() const { return attached_ == nullptr && next_ == nullptr; }
  // Shows `buffer`; `damage` holds the buffer rectangles changed since the last call (all of
  // it counts as changed when the buffer does not continue the picture shown). The buffer
  // is committed at once, or when the frame on its way is done; it is held from then on.
  void Show(std::shared_ptr<ShmBuffer> buffer, const std::vector<PixelRect>& damage);

 private:
  void Commit();
  void OnConfigured(uint32_t serial);

  static void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial,
                               uint32_t width, uint32_t height);
  static void OnLayerClosed(void* data, zwlr_layer_surface_v1* layer);
  static void OnXdgConfigure(void* data, xdg_surface* xdg, uint32_t serial);
  static void OnToplevelConfigure(void* data, xdg_toplevel* toplevel, int32_t width, int32_t height,
                                  wl_array* states);
  static void OnPreferredScale(void* data, wp_fractional_scale_v1* fractional, uint32_t scale);
  // The viewport shows the buffer at the surface's logical size.
  void SetDestination();
  static void OnToplevelClose(void* data, xdg_toplevel* toplevel);
  static void OnFrameDone(void* data, wl_callback* callback, uint32_t time);

  Connection& connection_;
  Output& output_;
  Owner& owner_;
  uint64_t id_;
  int32_t scale_ = 1;
  wl_surface* surface_ = nullptr;
  zwlr_layer_surface_v1* layer_ = nullptr;
  xdg_surface* xdg_ = nullptr;
  xdg_toplevel* toplevel_ = nullptr;
  wl_callback* frame_ = nullptr;
  FrameCadence cadence_;
  wp_viewport* viewport_ = nullptr;
  wp_fractional_scale_v1* fractional_ = nullptr;
  // The logical size the compositor configured (0 until told), and its preferred scale in
  // 120ths (0 until told).
  int32_t logical_width_ = 0;
  int32_t logical_height_ = 0;
  uint32_t preferred_scale_ = 0;
  bool configured_ = false;
  // The buffer shown, and the one to show with the damage gathered for it.
  std::shared_ptr<ShmBuffer> attached_;
  std::shared_ptr<ShmBuffer> next_;
  std::vector<PixelRect> damage_;
  bool commit_due_ = false;
};

}  // namespace quorvels::wayland
