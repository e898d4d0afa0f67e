#pragma once
// The controls of one window as toolkit widgets: the window's control host, made on the first
// announcement and owned by the window's widget, so that it goes with the widget (and never
// inside one of the widgets' own events). The window's peer detaches it when the model's
// window is destroyed.
#include <QObject>
#include <QPointer>
#include <map>
#include <utility>
#include <vector>

#include "platform/qt/control_mirror.h"
#include "platform/qt/peer_widget.h"
#include "platform/ui/control_host.h"

namespace quorvels::qt {

class FormControls : public QObject, public ControlHost {
 public:
  explicit FormControls(PeerWidget& form);

  void SetKeyboard(KeyboardFocus& keyboard) override { keyboard_ = &keyboard; }
  void AddLabel(Label& label, Control* leads_to) override;
  void AddScrollBar(VScrollBar& bar) override;
  void AddList(ComboBox& list) override;
  void AddButton(CommandButton& button) override;

  // The widget that shows a control, or null.
  QWidget* WidgetOf(const Control& control) const;
  // Where a control's widget goes: its group's container (made on the group's first member),
  // or the window's widget.
  QWidget* ContainerOf(const Control& control);
  // The widgets of the labels that tell the control's value or range, and which they tell.
  std::vector<std::pair<QWidget*, LabelShows>> LabelsTelling(const Control& control) const;
  // The models are about to go: every mirror goes quiet, and later announcements are ignored.
  void Detach();

  // For the mirrors: the window's widget while it is the program's, and the keyboard.
  PeerWidget* Form() const;
  KeyboardFocus* Keyboard() const { return detached_ ? nullptr : keyboard_; }
  // After input on a control: the toolkit's focus follows the model's, which a handler (a
  // label's click) may have moved.
  void FollowFocus();

 private:
  void Adopt(const Control& control, ControlMirror& mirror, QWidget& widget);
  void ConnectBuddies();

  QPointer<PeerWidget> form_;
  KeyboardFocus* keyboard_ = nullptr;
  bool detached_ = false;
  std::vector<QPointer<ControlMirror>> mirrors_;
  std::map<const Control*, QPointer<QWidget>> widgets_;
  std::map<const ControlGroup*, QPointer<QWidget>> groups_;
  // Labels whose access key leads to a control that may be announced after them.
  std::vector<std::pair<QPointer<QLabel>, const Control*>> buddies_;
};

}  // namespace quorvels::qt
