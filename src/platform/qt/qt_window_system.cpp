#include "platform/qt/qt_window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "platform/qt/form_controls.h"
#include "platform/ui/desktop.h"

namespace quorvels::qt {
namespace {

// Errors that a request on a window destroyed behind our back produces.
constexpr uint8_t kBadWindow = 3;
constexpr uint8_t kBadMatch = 8;
constexpr uint8_t kBadDrawable = 9;

class QtWindowPeer : public WindowPeer {
 public:
  QtWindowPeer(QtWindowSystem& system, WindowHandle handle) : system_(system), handle_(handle) {}
  ~QtWindowPeer() override {
    // The models go with the window object that owns this peer: the widgets stop first.
    if (!controls_.isNull()) controls_->Detach();
    system_.Destroy(handle_);
  }
  QtWindowPeer(const QtWindowPeer&) = delete;
  QtWindowPeer& operator=(const QtWindowPeer&) = delete;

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
  ControlHost* Controls() override {
    if (controls_.isNull()) {
      PeerWidget* widget = system_.Widget(handle_);
      if (widget == nullptr) return nullptr;
      controls_ = new FormControls(*widget);  // owned by the widget
    }
    return controls_.data();
  }

 private:
  QtWindowSystem& system_;
  WindowHandle handle_;
  QPointer<FormControls> controls_;
};

Qt::WindowFlags FlagsFor(WindowStyle style) {
  switch (style) {
    case WindowStyle::kBorderless:
      // The saver: above everything, outside the window manager's hands, no taskbar button.
      return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::BypassWindowManagerHint;
    case WindowStyle::kFixedDialog:
      return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
             Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    case WindowStyle::kChild:
      // A window of its own for the toolkit, placed inside its parent's X window; so it can
      // move into another client's window and keep its id.
      return Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint;
  }
  return Qt::Window;
}

}  // namespace

QtWindowSystem::QtWindowSystem(X11Windows& x11, EventLoop& events)
    : x11_(x11), events_(events), surface_(x11.connection()) {}

QtWindowSystem::~QtWindowSystem() {
  std::vector<WindowHandle> handles;
  for (const auto& [handle, record] : live_) handles.push_back(handle);
  for (WindowHandle handle : handles) Destroy(handle);
  foreign_.clear();
}

QtWindowSystem::Record* QtWindowSystem::Find(WindowHandle window) {
  auto it = live_.find(window);
  if (it == live_.end() || it->second.widget.isNull() || gone_.count(window) != 0) return nullptr;
  return &it->second;
}

const QtWindowSystem::Record* QtWindowSystem::Find(WindowHandle window) const {
  auto it = live_.find(window);
  if (it == live_.end() || it->second.widget.isNull() || gone_.count(window) != 0) return nullptr;
  return &it->second;
}

bool QtWindowSystem::Tracked(xcb_window_t window) const {
  const auto handle = static_cast<WindowHandle>(window);
  return live_.count(handle) != 0 || gone_.count(handle) != 0 || foreign_.count(handle) != 0;
}

QWindow* QtWindowSystem::ParentWindowFor(WindowHandle parent) {
  if (parent == 0) return nullptr;
  if (Record* ours = Find(parent)) return ours->widget->windowHandle();
  auto it = foreign_.find(parent);
  if (it == foreign_.end()) {
    QWindow* wrapped = QWindow::fromWinId(static_cast<WId>(parent));
    if (wrapped == nullptr) return nullptr;
    it = foreign_.emplace(parent, std::unique_ptr<QWindow>(wrapped)).first;
    // Its destruction must reach us: it ends whatever we draw inside it.
    x11_.WatchStructure(static_cast<xcb_window_t>(parent));
  }
  return it->second.get();
}

std::unique_ptr<WindowPeer> QtWindowSystem::CreatePeer(const WindowSpec& request) {
  auto* widget = new PeerWidget(*this, request.sink, request.image, FlagsFor(request.style));
  widget->winId();  // the X window exists from here on: its id is the handle
  const auto handle = static_cast<WindowHandle>(widget->winId());
  Record record;
  record.widget = widget;
  record.style = request.style;
  record.sink = request.sink;
  record.image = request.image;
  // A window that shows only its image (not the dialog, whose controls the toolkit paints).
  if (request.image != nullptr && request.style != WindowStyle::kFixedDialog &&
      surface_.Fits(static_cast<xcb_window_t>(handle))) {
    record.direct = true;
    widget->PaintDirectly();
  }
  if (cursor_hidden_) widget->setCursor(Qt::BlankCursor);
  live_[handle] = record;
  if (request.style == WindowStyle::kFixedDialog) {
    frames_.Ask(*widget, static_cast<xcb_window_t>(handle));
  }
  if (request.style == WindowStyle::kChild) {
    // Controls are visible inside their window from the start; one without a window stays
    // hidden rather than show up alone on the screen.
    if (QWindow* parent = ParentWindowFor(request.parent)) {
      widget->windowHandle()->setParent(parent);
      live_[handle].parent = request.parent;
      widget->show();
    }
  }
  return std::make_unique<QtWindowPeer>(*this, handle);
}

void QtWindowSystem::Destroy(WindowHandle window) {
  auto it = live_.find(window);
  if (it == live_.end()) return;
  // The X server takes the children along with their parent; so do we, children first, so
  // that no toolkit window outlives the window it sits in.
  std::vector<WindowHandle> children;
  for (const auto& [handle, record] : live_) {
    if (record.style == WindowStyle::kChild && record.parent == window) children.push_back(handle);
  }
  for (WindowHandle child : children) Destroy(child);
  it = live_.find(window);
  if (it == live_.end()) return;
  covers_.Uncover(window);
  frames_.Forget(window);
  QPointer<PeerWidget> widget = it->second.widget;
  live_.erase(it);
  gone_.insert(window);
  if (!widget.isNull()) widget->Orphan();
  if (last_activated_ == window) ActivateAnother();
}

// The active window went away: another shown window of ours takes its place, as the dialog
// does after a test run, and its activation is reported as a switch back. No window manager
// may be there to choose one.
void QtWindowSystem::ActivateAnother() {
  for (auto& [handle, record] : live_) {
    if (record.style == WindowStyle::kChild || record.sink == nullptr || record.widget.isNull() ||
        !record.widget->isVisible() || gone_.count(handle) != 0) {
      continue;
    }
    record.widget->activateWindow();
    return;
  }
  last_activated_ = 0;
}

PeerWidget* QtWindowSystem::Widget(WindowHandle window) {
  Record* r = Find(window);
  return r != nullptr ? r->widget.data() : nullptr;
}

void QtWindowSystem::SetCaption(WindowHandle window, std::string_view caption) {
  if (Record* r = Find(window)) {
    r->widget->setWindowTitle(
        QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  }
}

void QtWindowSystem::SetGeometry(WindowHandle window, const PixelRect& outer) {
  Record* r = Find(window);
  if (r == nullptr) return;
  PeerWidget& w = *r->widget;
  if (r->style == WindowStyle::kFixedDialog) {
    // The outer rectangle includes the frame; the widget's size is the client area.
    frames_.Place(w, window, outer);
    return;
  }
  w.setGeometry(outer.left, outer.top, std::max(outer.Width(), 0), std::max(outer.Height(), 0));
}

PixelRect QtWindowSystem::ClientRect(WindowHandle window) const {
  const Record* r = Find(window);
  if (r == nullptr) return {};
  return {0, 0, r->widget->width(), r->widget->height()};
}

void QtWindowSystem::SetVisible(WindowHandle window, bool visible) {
  Record* r = Find(window);
  if (r == nullptr) return;
  if (!visible) {
    r->widget->hide();
    return;
  }
  r->widget->show();
  if (r->style == WindowStyle::kChild) return;
  r->widget->raise();
  r->widget->activateWindow();
  // Report the activation ourselves: on a bare X server no window manager activates anything.
  events_.Post([this, window] {
    Record* shown = Find(window);
    if (shown == nullptr || shown->sink == nullptr || !shown->widget->isVisible()) return;
    last_activated_ = window;
    shown->sink->DispatchActivate();
  });
}

void QtWindowSystem::OnToolkitActivated(PeerWidget& widget) {
  // Only a switch back from another window of ours counts; the first activation after a show
  // was reported already.
  const auto window = static_cast<WindowHandle>(widget.winId());
  Record* r = Find(window);
  if (r == nullptr || r->sink == nullptr || r->style == WindowStyle::kChild) return;
  if (last_activated_ == 0 || last_activated_ == window) return;
  last_activated_ = window;
  events_.Post([this, window] {
    if (Record* again = Find(window); again != nullptr && again->sink != nullptr) {
      again->sink->DispatchActivate();
    }
  });
}

void QtWindowSystem::Present(WindowHandle window, const Image& image, const PixelRect& region) {
  Record* r = Find(window);
  if (r == nullptr || region.Empty()) return;
  if (!r->direct) {
    r->widget->repaint(QRect(region.left, region.top, region.Width(), region.Height()));
    return;
  }
  // Only what changed: a slanted band's strips, not its whole box.
  const std::vector<PixelRect> parts = image.PartsToPresent(region);
  std::optional<uint32_t> first;
  for (const PixelRect& part : parts) {
    const uint32_t sequence = surface_.Put(static_cast<xcb_window_t>(window), image, part);
    if (!first) first = sequence;
  }
  surface_.Flush();
  if (parts.size() == 1 && parts.front().Intersect(image.Bounds()) == image.Bounds()) {
    r->full_put = first;
  }
}

std::unique_ptr<PixelStore> QtWindowSystem::NewPixelStore(WindowHandle window, int32_t width,
                                                          int32_t height) {
  const Record* r = Find(window);
  if (r == nullptr || !r->direct) return nullptr;
  return surface_.NewStore(width, height);
}

bool QtWindowSystem::OnXExposed(const xcb_expose_event_t& expose) {
  Record* r = Find(static_cast<WindowHandle>(expose.window));
  if (r == nullptr || !r->direct) return false;
  if (r->image == nullptr) return true;
  // The server made this exposure before it read our last whole put, which shows what it
  // lost: painting it again would copy the whole picture twice. Sequence numbers in events
  // are the low 16 bits.
  if (r->full_put) {
    const auto behind =
        static_cast<uint16_t>(static_cast<uint16_t>(*r->full_put) - expose.sequence);
    if (behind != 0 && behind < 0x8000u) return true;
  }
  const PixelRect area{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height};
  const uint32_t sequence = surface_.Put(static_cast<xcb_window_t>(expose.window), *r->image, area);
  surface_.Flush();
  Image& image = *r->image;
  if (area.Intersect(image.Bounds()) == image.Bounds()) r->full_put = sequence;
  // What this put showed need not be shown again by the next Refresh.
  const PixelRect dirty = image.Dirty();
  if (!dirty.Empty() && area.Intersect(dirty) == dirty) image.TakeDirty();
  return true;
}

WindowHandle QtWindowSystem::SetParent(WindowHandle child, WindowHandle new_parent) {
  Record* r = Find(child);
  if (r == nullptr) return 0;
  const std::optional<xcb_window_t> previous = x11_.Parent(static_cast<xcb_window_t>(child));
  if (!previous) return 0;
  const bool to_root = new_parent == 0 || static_cast<xcb_window_t>(new_parent) == x11_.Root();
  if (!to_root && !x11_.Exists(static_cast<xcb_window_t>(new_parent))) return 0;
  QWindow* parent_window = to_root ? nullptr : ParentWindowFor(new_parent);
  if (!to_root && parent_window == nullptr) return 0;
  r = Find(child);  // wrapping a foreign window may have run events
  if (r == nullptr) return 0;
  r->widget->windowHandle()->setParent(parent_window);
  r->parent = to_root ? 0 : new_parent;
  if (!r->widget->isVisible() && r->style == WindowStyle::kChild) r->widget->show();
  if (*previous == x11_.Root()) return 0;
  return static_cast<WindowHandle>(*previous);
}

void QtWindowSystem::SetCursorHidden(bool hidden) {
  cursor_hidden_ = hidden;
  for (auto& [handle, record] : live_) {
    if (record.widget.isNull()) continue;
    if (hidden) {
      record.widget->setCursor(Qt::BlankCursor);
    } else {
      record.widget->unsetCursor();
    }
  }
}

void QtWindowSystem::Raise(WindowHandle window) {
  if (Record* r = Find(window)) r->widget->raise();
}

void QtWindowSystem::CloseAll() {
  std::vector<WindowHandle> top_level;
  for (const auto& [handle, record] : live_) {
    if (record.style != WindowStyle::kChild && record.sink != nullptr) top_level.push_back(handle);
  }
  for (WindowHandle handle : top_level) {
    if (Record* r = Find(handle); r != nullptr && r->sink != nullptr) r->sink->DispatchClose();
  }
  std::vector<WindowHandle> rest;
  for (const auto& [handle, record] : live_) rest.push_back(handle);
  for (WindowHandle handle : rest) Destroy(handle);
}

void QtWindowSystem::OnXDestroyed(xcb_window_t window) {
  const auto handle = static_cast<WindowHandle>(window);
  std::vector<WindowHandle> lost;
  if (live_.count(handle) != 0) lost.push_back(handle);
  if (foreign_.count(handle) != 0) {
    gone_.insert(handle);
    for (const auto& [h, record] : live_) {
      if (record.parent == handle) lost.push_back(h);
    }
  }
  if (lost.empty()) return;
  // Gone for every call from now on; the widgets themselves go at the next pump, outside the
  // toolkit's handling of this very event.
  for (WindowHandle h : lost) gone_.insert(h);
  events_.Post([this, lost] {
    for (WindowHandle h : lost) Destroy(h);
  });
}

void QtWindowSystem::OnXMapped(xcb_window_t window) {
  Record* r = Find(static_cast<WindowHandle>(window));
  if (r == nullptr || r->style != WindowStyle::kBorderless) return;
  // The saver takes every key and pointer event; a grab needs a viewable window, so it waits
  // for the map.
  r->widget->grabKeyboard();
  r->widget->grabMouse();
  if (r->sink != nullptr) {
    covers_.Cover(static_cast<WindowHandle>(window), *r->widget, Monitors(x11_.connection()),
                  *r->sink);
  }
}

bool QtWindowSystem::nativeEventFilter(const QByteArray& event_type, void* message,
                                       qintptr* /*result*/) {
  if (event_type != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  switch (event->response_type & 0x7F) {
    case 0: {
      const auto* error = static_cast<const xcb_generic_error_t*>(message);
      const bool race = error->error_code == kBadWindow || error->error_code == kBadDrawable ||
                        error->error_code == kBadMatch;
      // A window of ours (or one we drew into) destroyed by another client: the toolkit's
      // requests on it fail, and that is expected.
      return race && Tracked(error->resource_id);
    }
    case XCB_DESTROY_NOTIFY:
      OnXDestroyed(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
      return false;
    case XCB_EXPOSE:
      return OnXExposed(*static_cast<const xcb_expose_event_t*>(message));
    case XCB_MAP_NOTIFY:
      OnXMapped(static_cast<const xcb_map_notify_event_t*>(message)->window);
      return false;
    case XCB_PROPERTY_NOTIFY: {
      const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
      if (PeerWidget* w = Widget(change->window)) {
        frames_.OnPropertyChanged(*w, change->window, change->atom);
      }
      return false;
    }
    default:
      return false;
  }
}

}  // namespace quorvels::qt
