#pragma once
// The toolkit widget behind one of the program's windows: it paints from the window's
// persistent image and turns the toolkit's input into calls on the window's model.
#include <functional>

#include "platform/qt/idle_delete_widget.h"
#include "platform/raster/image.h"
#include "platform/ui/types.h"
#include "platform/ui/window_system.h"

namespace quorvels::qt {

class PeerWidget : public IdleDeleteWidget {
 public:
  class Observer {
   public:
    virtual ~Observer() = default;
    // The toolkit reports the window active (after a switch, by the user or the system).
    virtual void OnToolkitActivated(PeerWidget& widget) = 0;
  };

  PeerWidget(Observer& observer, InputSink* sink, const Image* image, Qt::WindowFlags flags);

  // The window shows nothing but its image, and the window system puts that into the X window
  // itself: the toolkit paints nothing and keeps no back buffer for it.
  void PaintDirectly();
  bool PaintsDirectly() const { return direct_; }

  // The window is gone for the program: no more input, no more painting from the image,
  // which may be freed. The widget itself is deleted as soon as it is not inside one of its
  // own event handlers.
  void Orphan();
  bool Orphaned() const { return GivenUp(); }

  // Runs a model handler for input that a child widget of this window received (a control's
  // widget), as the window's own input runs: the handler's error is kept (RunGuarded), and
  // when the handler unloads the window, the widget and its children stay until the toolkit
  // has finished the event. Nothing runs once the window is orphaned.
  void RunChildInput(const std::function<void()>& handler);

 protected:
  bool HandleEvent(QEvent* event) override;
  QPaintEngine* paintEngine() const override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  Observer& observer_;
  InputSink* sink_;
  const Image* image_;
  bool direct_ = false;
};

}  // namespace quorvels::qt
