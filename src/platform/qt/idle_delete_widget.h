#pragma once
// A widget that may be given up from inside its own event handling (a handler that closes the
// window it runs in): it counts how deep the toolkit is in its events and is deleted once the
// outermost one is done, never while one of its handlers still runs.
#include <QWidget>
#include <utility>

namespace quorvels::qt {

class IdleDeleteWidget : public QWidget {
 public:
  using QWidget::QWidget;

  bool GivenUp() const { return given_up_; }

 protected:
  // From now on the widget only waits to be deleted. True when it is inside none of its
  // events, so the caller may delete it at once.
  bool GiveUp() {
    given_up_ = true;
    return dispatch_depth_ == 0;
  }

  // Runs `handle` as one of the widget's events; a widget given up inside goes when idle.
  template <typename Handle>
  auto Dispatching(Handle&& handle) {
    ++dispatch_depth_;
    struct Leave {
      IdleDeleteWidget& widget;
      ~Leave() {
        if (--widget.dispatch_depth_ == 0 && widget.given_up_) widget.DeleteWhenIdle();
      }
    } leave{*this};
    return std::forward<Handle>(handle)();
  }

  // Every event of the widget's is counted; a handler that gives the widget up while it runs
  // has it deleted once the toolkit is done.
  bool event(QEvent* event) final {
    return Dispatching([&] { return HandleEvent(event); });
  }
  // What the widget does with an event, counted: the toolkit's own handling unless overridden.
  virtual bool HandleEvent(QEvent* event) { return QWidget::event(event); }

  // Deletes the widget from a queued call, checked again when it runs.
  void DeleteWhenIdle();

 private:
  int dispatch_depth_ = 0;
  bool given_up_ = false;
  bool delete_queued_ = false;
};

}  // namespace quorvels::qt
