#pragma once
// The toolkit widgets that show a window's controls. A mirror keeps one widget in step with one
// control model, through the model's observer, and turns the widget's input into calls on the
// model. It goes quiet as soon as either end is gone: the model (its window object released)
// or the window (its widget orphaned or deleted).
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/focus_ring.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control.h"
#include "platform/ui/control_group.h"
#include "platform/ui/label.h"
#include "platform/ui/vscroll_bar.h"

namespace quorvels::qt {

class FormControls;

class ControlMirror : public QObject {
 public:
  ~ControlMirror() override;
  ControlMirror(const ControlMirror&) = delete;
  ControlMirror& operator=(const ControlMirror&) = delete;

  // From now on neither end hears of the other.
  void Detach();

 protected:
  // The mirror belongs to the host; its widget, made by the derived mirror, is a child of the
  // host's form widget.
  ControlMirror(FormControls& host, Control& control);

  FormControls& host() const { return host_; }
  // Starts watching the widget and the model, and shows the model's present state; the
  // derived mirror calls it once it is whole.
  void Start(QWidget& widget);
  // The model while both ends are alive, else null.
  Control* Model() const;
  // Runs input on the model as the window's own input runs (see PeerWidget::RunChildInput),
  // then shows the model again, since a handler may have refused or changed what the user did.
  void Input(const std::function<void()>& handler);
  // The model's place (twips of the form's client area, converted with the screen's twips
  // per pixel, inside the widget's group when it has one), its enabled state and its name
  // for assistive tools.
  static void ShowPlacement(QWidget& widget, const Control& control);
  // Copies the model's state onto the widget; the widget's signals are blocked meanwhile.
  virtual void Show() = 0;

  // The widget taking the focus moves the model's keyboard focus.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Link {
    ControlMirror* mirror = nullptr;
  };

  void ShowBlocked();

  FormControls& host_;
  QPointer<QWidget> widget_;
  Control* control_;
  // Held by the model's observer only: it expires with the model.
  std::weak_ptr<Link> link_;
};

class LabelMirror final : public ControlMirror {
 public:
  LabelMirror(FormControls& host, Label& label);
  QLabel* widget() const { return widget_; }
  // The model while both ends are alive, else null.
  const Label* LabelModel() const { return static_cast<const Label*>(Model()); }

 protected:
  void Show() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QLabel> widget_;
};

class ScrollBarMirror;

// A bar's widget knows its mirror, through which assistive tools read and set the model.
class BarWidget final : public FocusRing<QScrollBar> {
 public:
  BarWidget(ScrollBarMirror& mirror, QWidget* parent);
  ScrollBarMirror* mirror() const { return mirror_; }

 private:
  QPointer<ScrollBarMirror> mirror_;
};

class ScrollBarMirror final : public ControlMirror {
 public:
  ScrollBarMirror(FormControls& host, VScrollBar& bar);
  QScrollBar* widget() const { return widget_; }

  // The model while both ends are alive, else null.
  const VScrollBar* Bar() const { return static_cast<const VScrollBar*>(Model()); }
  // The widgets of the labels that tell this bar's value or range, and which they tell.
  std::vector<std::pair<QWidget*, LabelShows>> Telling() const;
  // An assistive tool's setting of the value, as the user's move of the thumb: it stops at
  // the ends, and the change runs as the user's input does.
  void SetFromTool(int32_t value);

 protected:
  void Show() override;

 private:
  QPointer<BarWidget> widget_;
};

class ListMirror final : public ControlMirror {
 public:
  ListMirror(FormControls& host, ComboBox& list);
  QComboBox* widget() const { return widget_; }

 protected:
  void Show() override;

 private:
  QPointer<QComboBox> widget_;
  std::vector<std::string> shown_;  // the entries on the widget, to renew only what changed
};

// A group's container: it paints nothing (the form draws the frame, a label the heading) and
// leaves the mouse to the form; it gives the controls inside their group's name.
class GroupMirror final : public ControlMirror {
 public:
  GroupMirror(FormControls& host, ControlGroup& group);
  QWidget* widget() const { return widget_; }

 protected:
  void Show() override;

 private:
  QPointer<QGroupBox> widget_;
};

class ButtonMirror final : public ControlMirror {
 public:
  ButtonMirror(FormControls& host, CommandButton& button);
  QPushButton* widget() const { return widget_; }

 protected:
  void Show() override;

 private:
  QPointer<QPushButton> widget_;
};

}  // namespace quorvels::qt
