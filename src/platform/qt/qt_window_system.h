#pragma once
// The program's windows as toolkit widgets. It keeps every window it made by its X window id,
// so that a window another client destroyed (a preview host taking our picture box along) turns
// every later call on it into a no-op, and the X errors such a race causes stay quiet.
#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "platform/qt/dialog_frames.h"
#include "platform/qt/peer_widget.h"
#include "platform/qt/request_sequence.h"
#include "platform/qt/screen_covers.h"
#include "platform/qt/shm_surface.h"
#include "platform/qt/x11_windows.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/window_system.h"

namespace quorvels::qt {

class QtWindowSystem : public WindowSystem,
                       public QAbstractNativeEventFilter,
                       private PeerWidget::Observer {
 public:
  QtWindowSystem(X11Windows& x11, EventLoop& events);
  ~QtWindowSystem() override;
  QtWindowSystem(const QtWindowSystem&) = delete;
  QtWindowSystem& operator=(const QtWindowSystem&) = delete;

  std::unique_ptr<WindowPeer> CreatePeer(const WindowSpec& request) override;

  bool IsOurs(WindowHandle window) const { return Find(window) != nullptr; }
  // Made by us and destroyed since, by us or by another client.
  bool IsGone(WindowHandle window) const { return gone_.count(window) != 0; }
  // Moves one of our windows into another window (0: the root); returns the previous parent
  // (0 for the root), or 0 when either window is gone.
  WindowHandle SetParent(WindowHandle child, WindowHandle new_parent);
  void SetCursorHidden(bool hidden);
  void Raise(WindowHandle window);

  // Ends every window: first as a close request to its model, then, for what is left,
  // by destroying it. Used when the process is told to terminate.
  void CloseAll();

  // The widget of one of our windows; null once it is gone.
  PeerWidget* Widget(WindowHandle window);

  // Peer operations, by handle; no-ops once the window is gone.
  void SetCaption(WindowHandle window, std::string_view caption);
  void SetGeometry(WindowHandle window, const PixelRect& outer);
  PixelRect ClientRect(WindowHandle window) const;
  void SetVisible(WindowHandle window, bool visible);
  void Present(WindowHandle window, const Image& image, const PixelRect& region);
  // Memory for a window's image that the window is presented from; null: the heap.
  std::unique_ptr<PixelStore> NewPixelStore(WindowHandle window, int32_t width, int32_t height);
  void Destroy(WindowHandle window);

  bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

 private:
  struct Record {
    QPointer<PeerWidget> widget;
    WindowStyle style = WindowStyle::kBorderless;
    WindowHandle parent = 0;  // current parent for child windows; 0 for top-level ones
    InputSink* sink = nullptr;
    // Presented from its image by us (shm_surface.h), not through the toolkit.
    bool direct = false;
    Image* image = nullptr;
    // Sequence number of the last put of the whole image while the server may not have read
    // it yet: exposures from before it are shown by it.
    std::optional<uint64_t> full_put;
    // The full-screen saver from its map to its unmap: it holds the keyboard and the pointer,
    // and stays above every other window (qt_window_hold.cpp).
    bool holds_screen = false;
    bool keyboard_grabbed = false;
    bool pointer_grabbed = false;
  };

  void OnToolkitActivated(PeerWidget& widget) override;
  void ActivateAnother();
  void OnXDestroyed(xcb_window_t window);
  void OnXMapped(xcb_window_t window);
  void OnXUnmapped(xcb_window_t window);
  void HoldScreen(Record& record, xcb_window_t window);
  // Tries every grab still missing; while one is, tries again at the next retry.
  void TakeGrabs();
  // The covers beside the saver also stay on top (those beneath it excepted).
  void WatchCovers(WindowHandle saver);
  // The saver or one of its covers, while the saver holds the screen.
  bool KeptOnTop(xcb_window_t window);
  // A window of another client covers part of the saver or a cover: it comes back on top, at
  // most once per pause, so that two windows that both want the top do not raise each other
  // endlessly.
  void OnXVisibility(xcb_window_t window, uint8_t state);
  void RaiseObscured();
  // Follows the toolkit's screens (RandR, Xinerama): every change is told to the full-screen
  // windows once, at the next pump, and their covers are made again for the new monitors.
  void WatchScreens();
  void WatchScreen(QScreen* screen);
  void ScreensChanged();
  void TellDisplayChange();
  // Repaints one of our directly presented windows; false when the window is not one.
  // `full_sequence` is the event's 32-bit sequence number, as xcb completes it.
  bool OnXExposed(const xcb_expose_event_t& expose, uint32_t full_sequence);
  Record* Find(WindowHandle window);
  const Record* Find(WindowHandle window) const;
  QWindow* ParentWindowFor(WindowHandle parent);
  bool Tracked(xcb_window_t window) const;

  X11Windows& x11_;
  EventLoop& events_;
  ShmSurface surface_;
  RequestSequence sequence_;
  std::map<WindowHandle, Record> live_;
  std::set<WindowHandle> gone_;
  // Other clients' windows we put a window of ours into, wrapped for the toolkit.
  std::map<WindowHandle, std::unique_ptr<QWindow>> foreign_;
  WindowHandle last_activated_ = 0;
  bool cursor_hidden_ = false;
  bool display_change_pending_ = false;
  // The black windows over the other monitors while a saver is shown.
  ScreenCovers covers_;
  // The window manager's frames around the dialogs.
  DialogFrames frames_{x11_};
  QTimer grab_retry_;
  QTimer raise_pause_;
  std::set<xcb_window_t> obscured_;  // kept on top, and partly or wholly covered
  bool raise_owed_ = false;          // one became covered while raises paused
};

}  // namespace quorvels::qt
