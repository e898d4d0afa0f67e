#include "platform/qt/qt_window_system.h"

#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "platform/qt/form_controls.h"
#include "platform/qt/toolkit_units.h"
#include "platform/ui/desktop.h"

namespace quorvels::qt {
namespace {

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
  void SetAccessibleName(std::string_view name) override {
    if (PeerWidget* widget = system_.Widget(handle_)) {
      widget->setAccessibleName(
          QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
  }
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
    : x11_(x11), events_(events), surface_(x11.connection()) {
  WatchScreens();
  grab_retry_.callOnTimeout([this] { TakeGrabs(); });
  raise_pause_.setSingleShot(true);
  raise_pause_.callOnTimeout([this] {
    if (raise_owed_) RaiseObscured();
  });
}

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
  w.setGeometry(ToToolkit(PixelRect{outer.left, outer.top, std::max(outer.right, outer.left),
                                    std::max(outer.bottom, outer.top)}));
}

PixelRect QtWindowSystem::ClientRect(WindowHandle window) const {
  const Record* r = Find(window);
  if (r == nullptr) return {};
  return {0, 0, FromToolkit(r->widget->width()), FromToolkit(r->widget->height())};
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

}  // namespace quorvels::qt
