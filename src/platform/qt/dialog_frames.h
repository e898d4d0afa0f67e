#pragma once
// The frame a window manager puts around the program's dialogs, so that a dialog's outer
// rectangle (frame included) is where the program puts it and its client area what is left
// inside. The frame is asked for before the dialog is mapped (_NET_REQUEST_FRAME_EXTENTS) and
// followed from the manager's reports (_NET_FRAME_EXTENTS) after.
#include <xcb/xcb.h>

#include <QWidget>
#include <cstdint>
#include <map>
#include <optional>

#include "platform/qt/x11_windows.h"
#include "platform/raster/geometry.h"

namespace quorvels::qt {

struct FrameExtents {
  int32_t left = 0;
  int32_t right = 0;
  int32_t top = 0;
  int32_t bottom = 0;
  friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// What a manager that does not say draws at most: a thin border and a caption.
inline constexpr FrameExtents kGuessedFrame{3, 3, 21, 3};

// The client rectangle, in root coordinates, of a window whose frame spans `outer`.
PixelRect ClientInside(const PixelRect& outer, const FrameExtents& frame);

// _NET_FRAME_EXTENTS as four cardinals (left, right, top, bottom); nullopt for anything else.
std::optional<FrameExtents> FrameFromProperty(const uint32_t* values, int count);

class DialogFrames {
 public:
  explicit DialogFrames(X11Windows& x11) : x11_(x11) {}

  // Learns the frame of a new, unmapped dialog: none without a window manager, the one the
  // manager tells when asked (waiting a moment for its answer), the guess otherwise.
  void Ask(QWidget& dialog, xcb_window_t window);
  // Gives the dialog the outer rectangle: its client area goes inside the frame.
  void Place(QWidget& dialog, xcb_window_t window, const PixelRect& outer);
  // A property of the dialog changed. When the manager reports another frame than the one
  // the dialog was placed with, its client area moves so the frame starts where it should;
  // its size stays, as the window's content is made for it.
  void OnPropertyChanged(QWidget& dialog, xcb_window_t window, xcb_atom_t property);
  void Forget(xcb_window_t window);

 private:
  struct Record {
    FrameExtents frame = kGuessedFrame;
    std::optional<PixelRect> outer;
  };

  X11Windows& x11_;
  std::map<xcb_window_t, Record> dialogs_;
};

}  // namespace quorvels::qt
