#include "platform/wayland/wayland_window_system.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "base/same_name.h"

namespace quorvels::wayland {
namespace {

// How long a saver's surface may be without the keyboard before the saver counts as
// deactivated: when an output goes, the compositor gives the keyboard to another of its
// surfaces a moment after the leave.
constexpr long kFocusGraceNs = 250L * 1000 * 1000;

class WaylandWindowPeer : public WindowPeer {
 public:
  WaylandWindowPeer(WaylandWindowSystem& system, WindowHandle handle)
      : system_(system), handle_(handle) {}
  ~WaylandWindowPeer() override { system_.Destroy(handle_); }
  WaylandWindowPeer(const WaylandWindowPeer&) = delete;
  WaylandWindowPeer& operator=(const WaylandWindowPeer&) = delete;

  WindowHandle Handle() const override { return handle_; }
  void SetCaption(std::string_view caption) override { system_.SetCaption(handle_, caption); }
  void SetGeometry(const PixelRect& outer) override { system_.SetGeometry(handle_, outer); }
  PixelRect ClientRect() const override { return system_.ClientRect(handle_); }
  void SetVisible(bool visible) override { system_.SetVisible(handle_, visible); }
  void Present(const Image& image, const PixelRect& region) override {
    system_.Present(handle_, image, region);
  }
  std::unique_ptr<PixelStore> NewPixelStore(int32_t width, int32_t height) override {
    return system_.NewPixelStore(handle_, width, height);
  }
  bool PacedByDisplay() const override { return system_.PacedByDisplay(handle_); }
  bool ReadyToShow() const override { return system_.ReadyToShow(handle_); }
  int32_t DisplayFrameMs() const override { return system_.DisplayFrameMs(handle_); }

 private:
  WaylandWindowSystem& system_;
  WindowHandle handle_;
};

}  // namespace

WaylandWindowSystem::WaylandWindowSystem(Connection& connection, WaylandEventLoop& events,
                                         std::filesystem::path lock_folder)
    : connection_(connection),
      lock_folder_(std::move(lock_folder)),
      events_(events),
      input_(connection, events, static_cast<InputReceiver&>(*this)) {
  connection_.on_output_added = [this](Output& output) { OnOutputAdded(output); };
  connection_.on_output_removed = [this](Output& output) { OnOutputRemoved(output); };
  connection_.on_output_changed = [this](Output& output) { OnOutputChanged(output); };
  focus_grace_timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
  if (focus_grace_timer_ >= 0) events.Watch(focus_grace_timer_, [this] { OnFocusGraceOver(); });
}

WaylandWindowSystem::~WaylandWindowSystem() {
  connection_.on_output_added = nullptr;
  connection_.on_output_removed = nullptr;
  connection_.on_output_changed = nullptr;
  windows_.clear();
  if (focus_grace_timer_ >= 0) close(focus_grace_timer_);
}

std::unique_ptr<WindowPeer> WaylandWindowSystem::CreatePeer(const WindowSpec& request) {
  // Handles start at 1 and are not used again after a window goes, so a late task cannot hit a
  // newer window by mistake. The sink and image are borrowed from the request and must live as
  // long as the record.
  const WindowHandle handle = next_handle_++;
  Window& window = windows_[handle];
  window.style = request.style;
  window.sink = request.sink;
  window.image = request.image;
  return std::make_unique<WaylandWindowPeer>(*this, handle);
}

void WaylandWindowSystem::Destroy(WindowHandle window) {
  // Erasing the record destroys its surfaces and gives up its title lock. For a handle that
  // CloseAll has already dropped it does nothing. The flush makes the surfaces vanish now and not
  // at the next pump.
  windows_.erase(window);
  wl_display_flush(connection_.display());
}

WindowHandle WaylandWindowSystem::FindByTitle(std::string_view title) const {
  for (const auto& [handle, window] : windows_) {
    if (window.style != WindowStyle::kChild && SameName(window.caption, title)) return handle;
  }
  return 0;
}

void WaylandWindowSystem::SetCaption(WindowHandle handle, std::string_view caption) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  Window& window = it->second;
  window.caption = std::string(caption);
  if (window.style == WindowStyle::kChild) return;
  // Other processes find the window by this title through its lock (title_lock.h).
  window.title_lock = posix::TitleLock();
  if (!caption.empty()) window.title_lock = posix::TitleLock(lock_folder_, caption);
}

// Only recorded, for ClientRect to report: the surfaces are made for their outputs and take no
// size from here.
void WaylandWindowSystem::SetGeometry(WindowHandle handle, const PixelRect& outer) {
  auto it = windows_.find(handle);
  if (it != windows_.end()) it->second.rect = outer;
}

// The origin is always the window's own corner: a window of 640 by 480 placed at (100, 50) gives a
// rectangle from (0, 0) to (640, 480). Reversed edges count as size 0, and an unknown handle gives
// an empty rectangle.
PixelRect WaylandWindowSystem::ClientRect(WindowHandle handle) const {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return {};
  const PixelRect& r = it->second.rect;
  return {0, 0, std::max(r.Width(), 0), std::max(r.Height(), 0)};
}

void WaylandWindowSystem::SetVisible(WindowHandle handle, bool visible) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  Window& window = it->second;
  // Hiding destroys the surfaces, and with covering off, an output that is plugged in later gets
  // none. Showing again makes new ones.
  if (!visible) {
    window.shown = false;
    window.covering = false;
    window.surfaces.clear();
    return;
  }
  // A repeated show stops here, or it would put a second set of surfaces on the outputs and report
  // a second activation.
  if (window.shown || window.style == WindowStyle::kChild) return;
  window.shown = true;
  // Only the saver's window has anything to show on its own: its picture.
  if (window.style == WindowStyle::kBorderless && window.image != nullptr &&
      window.sink != nullptr) {
    Cover(handle, window);
  }
  // No window manager activates a layer surface: the activation is ours to report.
  events_.Post([this, handle] {
    // The task runs later, when the window may have been hidden or destroyed, so its state is
    // checked anew.
    auto shown = windows_.find(handle);
    if (shown != windows_.end() && shown->second.shown && shown->second.sink != nullptr) {
      shown->second.sink->DispatchActivate();
    }
  });
}

void WaylandWindowSystem::Cover(WindowHandle /*handle*/, Window& window) {
  const std::vector<Output*> outputs = connection_.Outputs();
  // Set even when there is no output yet: picture_output then stays 0, and OnOutputAdded gives the
  // picture to the first output that comes.
  window.covering = true;
  if (outputs.empty()) return;
  window.picture_output = outputs.front()->global_name;
  for (Output* output : outputs) AddSurface(window, *output);
  wl_display_flush(connection_.display());
}

void WaylandWindowSystem::AddSurface(Window& window, Output& output) {
  auto surface = std::make_unique<OutputSurface>(connection_, output,
                                                 static_cast<OutputSurface::Owner&>(*this),
                                                 window.caption, next_surface_id_++);
  if (output.global_name == window.picture_output) {
    ShowPictureOn(window, *surface, {});
  } else {
    surface->Show(BlackBuffer(output), {});
  }
  window.surfaces.push_back(std::move(surface));
}

std::shared_ptr<ShmBuffer> WaylandWindowSystem::BlackBuffer(const Output& output) {
  const PixelSize size = connection_.PictureSize(output);
  for (const auto& buffer : black_buffers_) {
    if (buffer->width() == size.width && buffer->height() == size.height) return buffer;
  }
  std::shared_ptr<ShmBuffer> black = ShmBuffer::Create(connection_.shm(), size.width, size.height);
  if (black != nullptr) black_buffers_.push_back(black);
  return black;
}

void WaylandWindowSystem::ShowPictureOn(Window& window, OutputSurface& surface,
                                        const std::vector<PixelRect>& damage) {
  auto* pixels = dynamic_cast<SwapPixels*>(window.image->Store());
  if (pixels == nullptr) return;  // no shared memory for it: nothing can be shown
  // A new surface is given the picture in a buffer the compositor does not hold.
  if (surface.Fresh() && pixels->Current()->Held()) window.image->ReclaimPixels();
  surface.Show(CurrentBuffer(*pixels), damage);
}

void WaylandWindowSystem::Present(WindowHandle handle, const Image& image,
                                  const PixelRect& region) {
  auto it = windows_.find(handle);
  if (it == windows_.end() || !it->second.shown || region.Empty()) return;
  Window& window = it->second;
  // Only what changed: a slanted band's strips, not its whole box.
  std::vector<PixelRect> parts = image.PartsToPresent(region);
  for (PixelRect& part : parts) part = part.Intersect(image.Bounds());
  std::erase_if(parts, [](const PixelRect& part) { return part.Empty(); });
  if (auto* pixels = dynamic_cast<SwapPixels*>(window.image->Store())) pixels->Presented(parts);
  for (const auto& surface : window.surfaces) {
    if (surface->output().global_name == window.picture_output) {
      ShowPictureOn(window, *surface, parts);
    }
  }
  wl_display_flush(connection_.display());
}

bool WaylandWindowSystem::PacedByDisplay(WindowHandle handle) const {
  auto it = windows_.find(handle);
  return it != windows_.end() && it->second.shown && PictureSurface(it->second) != nullptr;
}

bool WaylandWindowSystem::ReadyToShow(WindowHandle handle) const {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return true;
  const OutputSurface* surface = PictureSurface(it->second);
  return surface == nullptr || !surface->AwaitsFrame();
}

int32_t WaylandWindowSystem::DisplayFrameMs(WindowHandle handle) const {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return 0;
  const OutputSurface* surface = PictureSurface(it->second);
  return surface != nullptr ? surface->cadence().FrameMs() : 0;
}

const OutputSurface* WaylandWindowSystem::PictureSurface(const Window& window) {
  for (const auto& surface : window.surfaces) {
    if (surface->output().global_name == window.picture_output) return surface.get();
  }
  return nullptr;
}

std::unique_ptr<PixelStore> WaylandWindowSystem::NewPixelStore(WindowHandle handle, int32_t width,
                                                               int32_t height) {
  auto it = windows_.find(handle);
  if (it == windows_.end() || it->second.style != WindowStyle::kBorderless) return nullptr;
  return NewShmPixels(connection_.display(), connection_.shm(), width, height);
}

void WaylandWindowSystem::CloseAll() {
  // The handles are gathered first because a model may destroy its peer while closing, which
  // erases from windows_ and would break a loop over it. For the same reason each handle is looked
  // up again before its call.
  std::vector<WindowHandle> top_level;
  for (const auto& [handle, window] : windows_) {
    if (window.style != WindowStyle::kChild && window.sink != nullptr) top_level.push_back(handle);
  }
  for (WindowHandle handle : top_level) {
    auto it = windows_.find(handle);
    if (it != windows_.end() && it->second.sink != nullptr) it->second.sink->DispatchClose();
  }
  // Drops what the close requests left behind, child windows and windows without a sink included.
  // Their peers may still exist and become inert.
  windows_.clear();
}

// Only stores the wish: OnPointerEnter acts on it, so a change takes effect the next time the
// pointer enters a surface.
void WaylandWindowSystem::SetCursorHidden(bool hidden) { cursor_hidden_ = hidden; }

WindowHandle WaylandWindowSystem::Owning(wl_surface* surface) const {
  for (const auto& [handle, window] : windows_) {
    for (const auto& s : window.surfaces) {
      if (s->surface() == surface) return handle;
    }
  }
  return 0;
}

OutputSurface* WaylandWindowSystem::FindSurface(wl_surface* surface) const {
  for (const auto& [handle, window] : windows_) {
    for (const auto& s : window.surfaces) {
      if (s->surface() == surface) return s.get();
    }
  }
  return nullptr;
}

void WaylandWindowSystem::OnOutputAdded(Output& output) {
  // Not inside the compositor's dispatch: the new surface's first commit is ours to make.
  const uint32_t name = output.global_name;
  // The task carries the name and not the output, which may be unplugged before the task runs. In
  // that case no name matches and nothing is made.
  events_.Post([this, name] {
    for (Output* added : connection_.Outputs()) {
      if (added->global_name != name) continue;
      for (auto& [handle, window] : windows_) {
        if (!window.covering) continue;
        // The window was shown while there was no output, so this one takes the picture. It must
        // be set before AddSurface reads it.
        if (window.picture_output == 0) window.picture_output = name;
        AddSurface(window, *added);
      }
    }
    wl_display_flush(connection_.display());
  });
}

void WaylandWindowSystem::OnOutputChanged(Output& output) {
  // A new scale or mode: the output's surfaces are made again for it, at its new scale.
  const uint32_t name = output.global_name;
  events_.Post([this, name] {
    for (Output* changed : connection_.Outputs()) {
      if (changed->global_name != name) continue;
      for (auto& [handle, window] : windows_) {
        const auto on_it = [name](const std::unique_ptr<OutputSurface>& surface) {
          return surface->output().global_name == name;
        };
        if (std::erase_if(window.surfaces, on_it) == 0) continue;
        AddSurface(window, *changed);
        // The picture's output may need a picture of another size.
        if (window.picture_output == name && window.sink != nullptr) {
          const WindowHandle handle_now = handle;
          events_.Post([this, handle_now] {
            auto it = windows_.find(handle_now);
            if (it != windows_.end() && it->second.sink != nullptr) {
              it->second.sink->DispatchDisplayChange();
            }
          });
        }
      }
    }
    wl_display_flush(connection_.display());
  });
}

void WaylandWindowSystem::OnOutputRemoved(Output& output) {
  // The output object goes right after this call: its surfaces go now.
  for (auto& [handle, window] : windows_) {
    // Done at once and not as a task, because the surfaces refer to the output that is about to
    // go.
    std::erase_if(window.surfaces, [&output](const std::unique_ptr<OutputSurface>& surface) {
      return surface->output().global_name == output.global_name;
    });
  }
  // A count of 1 means that only this list still holds the buffer. The surfaces must therefore be
  // erased first, or their buffers would still seem in use.
  std::erase_if(black_buffers_,
                [](const std::shared_ptr<ShmBuffer>& b) { return b.use_count() == 1; });
}

void WaylandWindowSystem::OnSurfaceClosed(OutputSurface& closed) {
  // By its id: before the task runs, the surface may be replaced by one at the same address.
  const uint64_t gone = closed.id();
  events_.Post([this, gone] {
    for (auto& [handle, window] : windows_) {
      std::erase_if(window.surfaces, [gone](const std::unique_ptr<OutputSurface>& surface) {
        return surface->id() == gone;
      });
    }
  });
}

void WaylandWindowSystem::OnCloseRequested(OutputSurface& surface) {
  // The window is found now, while the surface surely exists. The task needs only the handle.
  const WindowHandle handle = Owning(surface.surface());
  if (handle == 0) return;
  events_.Post([this, handle] {
    auto it = windows_.find(handle);
    if (it != windows_.end() && it->second.sink != nullptr) it->second.sink->DispatchClose();
  });
}

void WaylandWindowSystem::PostInput(wl_surface* surface,
                                    std::function<void(InputSink&, double)> deliver) {
  const OutputSurface* on = FindSurface(surface);
  const WindowHandle handle = Owning(surface);
  if (on == nullptr || handle == 0) return;
  const double scale = on->InputScale();
  events_.Post([this, handle, scale, deliver = std::move(deliver)] {
    auto it = windows_.find(handle);
    if (it != windows_.end() && it->second.sink != nullptr) deliver(*it->second.sink, scale);
  });
}

// Answered at once and not queued, as the request must carry the serial of this very entry. A null
// surface is what hides the cursor.
void WaylandWindowSystem::OnPointerEnter(wl_surface* surface, wl_pointer* pointer,
                                         uint32_t serial) {
  // The cursor is hidden over the saver, which the compositor asks for on every entry.
  if (cursor_hidden_ && Owning(surface) != 0) wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
}

void WaylandWindowSystem::OnPointerMotion(wl_surface* surface, double x, double y) {
  PostInput(surface, [x, y](InputSink& sink, double scale) {
    sink.DispatchMouseMove(0, 0, static_cast<float>(x * scale), static_cast<float>(y * scale));
  });
}

void WaylandWindowSystem::OnPointerButton(wl_surface* surface, int16_t button, double x, double y) {
  PostInput(surface, [button, x, y](InputSink& sink, double scale) {
    sink.DispatchMouseDown(button, 0, static_cast<float>(x * scale), static_cast<float>(y * scale));
  });
}

void WaylandWindowSystem::OnKeyDown(wl_surface* surface, int16_t key_code, int16_t shift,
                                    int16_t ascii) {
  PostInput(surface, [key_code, shift](InputSink& sink, double /*scale*/) {
    sink.DispatchKeyDown(key_code, shift);
  });
  // A task of its own: the key-down may have closed the window.
  if (ascii != 0) {
    PostInput(surface,
              [ascii](InputSink& sink, double /*scale*/) { sink.DispatchKeyPress(ascii); });
  }
}

void WaylandWindowSystem::OnKeyboardEnter(wl_surface* surface) { keyboard_surface_ = surface; }

void WaylandWindowSystem::OnKeyboardLeave(wl_surface* surface) {
  if (keyboard_surface_ == surface) keyboard_surface_ = nullptr;
  const OutputSurface* left = FindSurface(surface);
  const WindowHandle handle = Owning(surface);
  if (left == nullptr || handle == 0) return;
  // The shell or another window took the keyboard (GNOME's overview on Super; on KWin a window
  // that maps over the layer surfaces): the saver is deactivated and ends, as on Windows. Not
  // at once: the leave may be its output going away.
  keyboard_left_ = {handle, left->id(), left->toplevel()};
  itimerspec grace{};
  grace.it_value.tv_nsec = kFocusGraceNs;
  if (focus_grace_timer_ < 0 || timerfd_settime(focus_grace_timer_, 0, &grace, nullptr) != 0) {
    events_.Post([this] { CheckKeyboardLoss(); });
  }
}

void WaylandWindowSystem::OnFocusGraceOver() {
  uint64_t expirations = 0;
  if (read(focus_grace_timer_, &expirations, sizeof expirations) != sizeof expirations) return;
  CheckKeyboardLoss();
}

void WaylandWindowSystem::CheckKeyboardLoss() {
  const KeyboardLeft left = std::exchange(keyboard_left_, {});
  if (left.window == 0) return;
  // A layer surface whose seat's last keyboard went (sway's virtual keyboard when its client
  // ends) lost it to nobody; a toplevel ends on it as it always has (GNOME's remote desktop).
  if (!left.toplevel && (connection_.seat_capabilities() & WL_SEAT_CAPABILITY_KEYBOARD) == 0) {
    return;
  }
  // Moving on to another of the saver's own surfaces is no loss.
  if (keyboard_surface_ != nullptr && Owning(keyboard_surface_) == left.window) return;
  auto it = windows_.find(left.window);
  if (it == windows_.end() || !it->second.covering || it->second.sink == nullptr) return;
  // A surface that went with its output lost nothing to another window.
  const auto& surfaces = it->second.surfaces;
  if (std::none_of(surfaces.begin(), surfaces.end(),
                   [&left](const std::unique_ptr<OutputSurface>& surface) {
                     return surface->id() == left.surface_id;
                   })) {
    return;
  }
  it->second.sink->DispatchClose();
}

}  // namespace quorvels::wayland
