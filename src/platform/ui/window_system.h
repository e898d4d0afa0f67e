#pragma once
// What a backend implements for the program's own windows. The portable models (Form,
// PictureBox) own a peer each and mirror their state onto it; the backend turns real input
// into calls on the model's InputSink.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/raster/geometry.h"
#include "platform/raster/image.h"
#include "platform/raster/pixel_store.h"
#include "platform/ui/types.h"

namespace quorvels {

class ControlHost;

// Input as the model receives it. Button: 1 left, 2 right, 4 middle; shift: kShiftMask etc.
// Key codes are Windows virtual-key numbers (K is 75).
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void DispatchActivate() = 0;
  virtual void DispatchMouseDown(int16_t button, int16_t shift, float x, float y) = 0;
  virtual void DispatchMouseMove(int16_t button, int16_t shift, float x, float y) = 0;
  virtual void DispatchKeyDown(int16_t key_code, int16_t shift) = 0;
  virtual void DispatchKeyPress(int16_t ascii) = 0;
  // The window's close command (title bar, window manager, another program).
  virtual void DispatchClose() = 0;
  // The screens changed: a resolution changed, a monitor came or went.
  virtual void DispatchDisplayChange() {}
};

enum class WindowStyle {
  kBorderless,   // no frame, no taskbar button: the saver window, the hidden preview window
  kFixedDialog,  // single fixed border with a caption, no minimise or maximise button
  kChild,        // a control's window inside its parent's client area
};

struct WindowSpec {
  WindowStyle style = WindowStyle::kBorderless;
  WindowHandle parent = 0;    // for kChild: the parent window
  InputSink* sink = nullptr;  // receives the window's input; may be null for controls
  // The persistent image that repaints the window, if any. A repaint that shows the whole of
  // the image's pending changes may take them (TakeDirty), so that they are not shown twice.
  Image* image = nullptr;
};

// A native window. Destroying the peer destroys the window: its handle stops naming one.
class WindowPeer {
 public:
  virtual ~WindowPeer() = default;
  virtual WindowHandle Handle() const = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  // What an assistive tool calls a window that has no caption (a picture inside a form).
  virtual void SetAccessibleName(std::string_view /*name*/) {}
  // Outer rectangle in pixels: screen coordinates for top-level windows, the parent's client
  // coordinates for children.
  virtual void SetGeometry(const PixelRect& outer) = 0;
  // The client area's size in pixels (left and top are 0).
  virtual PixelRect ClientRect() const = 0;
  virtual void SetVisible(bool visible) = 0;
  // Shows the given region of the image on the screen now. The region is the image's Dirty();
  // a backend may show just its DirtyParts().
  virtual void Present(const Image& image, const PixelRect& region) = 0;
  // Memory for the window's persistent image of width x height pixels, which the backend
  // presents from directly; null when it has none of its own (the image uses the heap).
  virtual std::unique_ptr<PixelStore> NewPixelStore(int32_t /*width*/, int32_t /*height*/) {
    return nullptr;
  }
  // Where the window's controls are announced when the backend shows them as widgets of its
  // own; null when it shows none. Valid as long as the peer.
  virtual ControlHost* Controls() { return nullptr; }
  // What Target::PacedByDisplay and Target::ReadyToShow ask of the window.
  virtual bool PacedByDisplay() const { return false; }
  virtual bool ReadyToShow() const { return true; }
  virtual int32_t DisplayFrameMs() const { return 0; }
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual std::unique_ptr<WindowPeer> CreatePeer(const WindowSpec& request) = 0;
};

}  // namespace quorvels
