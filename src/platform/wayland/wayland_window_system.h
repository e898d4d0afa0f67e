#pragma once
// The program's windows on Wayland. Only the saver's window is ever shown here (the dialog
// runs on Qt's Wayland platform): once shown it becomes one surface per output, the picture on
// the first output and black on the others, each covering its output above everything. Input
// on any of them is the saver's. A window that is never shown is kept as a record, so that
// the models' calls on it behave as on the other systems.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/title_lock.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/window_system.h"
#include "platform/wayland/output_surface.h"
#include "platform/wayland/seat_input.h"
#include "platform/wayland/shm_buffer.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_event_loop.h"

namespace quorvels::wayland {

class WaylandWindowSystem : public WindowSystem,
                            private OutputSurface::Owner,
                            private InputReceiver {
 public:
  // Titled windows hold their locks (title_lock.h) in `lock_folder`.
  WaylandWindowSystem(Connection& connection, WaylandEventLoop& events,
                      std::filesystem::path lock_folder);
  ~WaylandWindowSystem() override;
  WaylandWindowSystem(const WaylandWindowSystem&) = delete;
  WaylandWindowSystem& operator=(const WaylandWindowSystem&) = delete;

  std::unique_ptr<WindowPeer> CreatePeer(const WindowSpec& request) override;

  bool IsLive(WindowHandle window) const { return windows_.count(window) != 0; }
  // One of our top-level windows with this title, letter case ignored; 0 if none.
  WindowHandle FindByTitle(std::string_view title) const;
  void SetCursorHidden(bool hidden);
  const std::filesystem::path& lock_folder() const { return lock_folder_; }
  // Ends every window as a close request to its model, then destroys what is left.
  void CloseAll();

  // Peer operations, by handle; no-ops once the window is gone.
  void SetCaption(WindowHandle window, std::string_view caption);
  void SetGeometry(WindowHandle window, const PixelRect& outer);
  PixelRect ClientRect(WindowHandle window) const;
  void SetVisible(WindowHandle window, bool visible);
  void Present(WindowHandle window, const Image& image, const PixelRect& region);
  std::unique_ptr<PixelStore> NewPixelStore(WindowHandle window, int32_t width, int32_t height);
  // The picture's surface paces its presents by frame callbacks, and whether its last frame is
  // done.
  bool PacedByDisplay(WindowHandle window) const;
  bool ReadyToShow(WindowHandle window) const;
  int32_t DisplayFrameMs(WindowHandle window) const;
  void Destroy(WindowHandle window);

 private:
  struct Window {
    WindowStyle style = WindowStyle::kBorderless;
    InputSink* sink = nullptr;
    Image* image = nullptr;
    std::string caption;
    PixelRect rect{};
    bool shown = false;
    // Shown over every output, and so on every output that comes.
    bool covering = false;
    posix::TitleLock title_lock;
    // While shown: one surface per output; the picture's is the one on picture_output.
    std::vector<std::unique_ptr<OutputSurface>> surfaces;
    uint32_t picture_output = 0;  // the output's global name
  };

  void Cover(WindowHandle handle, Window& window);
  static const OutputSurface* PictureSurface(const Window& window);
  void AddSurface(Window& window, Output& output);
  // Black for an output that does not show the picture, one per output size.
  std::shared_ptr<ShmBuffer> BlackBuffer(const Output& output);
  void ShowPictureOn(Window& window, OutputSurface& surface, const std::vector<PixelRect>& damage);
  // The shown window that the surface belongs to; 0 if none.
  WindowHandle Owning(wl_surface* surface) const;
  OutputSurface* FindSurface(wl_surface* surface) const;
  void OnOutputAdded(Output& output);
  void OnOutputChanged(Output& output);
  void OnOutputRemoved(Output& output);
  void PostInput(wl_surface* surface, std::function<void(InputSink&, double scale)> deliver);

  void OnSurfaceClosed(OutputSurface& surface) override;
  void OnCloseRequested(OutputSurface& surface) override;
  void OnPointerEnter(wl_surface* surface, wl_pointer* pointer, uint32_t serial) override;
  void OnPointerMotion(wl_surface* surface, double x, double y) override;
  void OnPointerButton(wl_surface* surface, int16_t button, double x, double y) override;
  void OnKeyDown(wl_surface* surface, int16_t key_code, int16_t shift, int16_t ascii) override;
  void OnKeyboardEnter(wl_surface* surface) override;
  void OnKeyboardLeave(wl_surface* surface) override;
  // The grace after a keyboard leave is over: the saver ends if it did not get the keyboard back.
  void OnFocusGraceOver();
  void CheckKeyboardLoss();

  Connection& connection_;
  std::filesystem::path lock_folder_;
  EventLoop& events_;
  SeatInput input_;
  std::map<WindowHandle, Window> windows_;
  WindowHandle next_handle_ = 1;
  uint64_t next_surface_id_ = 1;
  bool cursor_hidden_ = false;
  wl_surface* keyboard_surface_ = nullptr;  // the surface with the keyboard's focus, if any
  // The last keyboard leave from a shown window's surface, checked once its grace is over (a
  // timer descriptor the pump waits on).
  struct KeyboardLeft {
    WindowHandle window = 0;
    uint64_t surface_id = 0;
    bool toplevel = false;
  };
  KeyboardLeft keyboard_left_;
  int focus_grace_timer_ = -1;
  std::vector<std::shared_ptr<ShmBuffer>> black_buffers_;
};

}  // namespace quorvels::wayland
