/*
 * Creates and keeps the mirrors for one window's controls. Each Add method makes a mirror, whose
 * widget goes into the form or into its group's container, and Adopt records both so that label
 * buddies, focus and label lookups can find them by control. After user input FollowFocus brings
 * the toolkit's focus in line with the model's, and Detach silences all mirrors at once.
 */
#include "platform/qt/form_controls.h"

#include "platform/qt/qt_dialogs.h"

namespace quorvels::qt {

FormControls::FormControls(PeerWidget& form) : QObject(&form), form_(&form) {
  form.setFont(DialogFont());
  // A click on the window's background leaves the focus with its control.
  form.setFocusPolicy(Qt::NoFocus);
}

// The Add methods check this before making a mirror, as a control outside any group takes the form
// as its widget's parent.
PeerWidget* FormControls::Form() const {
  if (detached_ || form_.isNull() || form_->Orphaned()) return nullptr;
  return form_.data();
}

void FormControls::Adopt(const Control& control, ControlMirror& mirror, QWidget& widget) {
  mirrors_.emplace_back(&mirror);
  widgets_[&control] = &widget;
  ConnectBuddies();
}

void FormControls::AddLabel(Label& label, Control* leads_to) {
  if (Form() == nullptr) return;
  auto* mirror = new LabelMirror(*this, label);  // owned by this host
  // Queued before Adopt, which connects it at once if the target already has a widget.
  if (leads_to != nullptr) buddies_.emplace_back(mirror->widget(), leads_to);
  Adopt(label, *mirror, *mirror->widget());
}

void FormControls::AddScrollBar(VScrollBar& bar) {
  if (Form() == nullptr) return;
  auto* mirror = new ScrollBarMirror(*this, bar);
  Adopt(bar, *mirror, *mirror->widget());
}

void FormControls::AddList(ComboBox& list) {
  if (Form() == nullptr) return;
  auto* mirror = new ListMirror(*this, list);
  Adopt(list, *mirror, *mirror->widget());
}

void FormControls::AddButton(CommandButton& button) {
  if (Form() == nullptr) return;
  auto* mirror = new ButtonMirror(*this, button);
  Adopt(button, *mirror, *mirror->widget());
}

// The toolkit's own access keys: the label shows its marked letter, and the key moves the
// focus to the buddy's widget, which reports it to the model's keyboard.
void FormControls::ConnectBuddies() {
  // True removes an entry: its label is gone or is now connected. A label added before its list
  // stays queued until AddList adopts the list's widget.
  std::erase_if(buddies_, [this](const auto& pending) {
    if (pending.first.isNull()) return true;
    QWidget* target = WidgetOf(*pending.second);
    if (target == nullptr) return false;
    pending.first->setBuddy(target);
    return true;
  });
}

QWidget* FormControls::ContainerOf(const Control& control) {
  ControlGroup* group = control.Group();
  if (group == nullptr) return Form();
  if (const auto it = groups_.find(group); it != groups_.end() && !it->second.isNull()) {
    return it->second.data();
  }
  // The constructor calls ContainerOf for the group itself, so outer containers are made first.
  auto* mirror = new GroupMirror(*this, *group);  // owned by this host; its own group first
  mirrors_.emplace_back(mirror);
  groups_[group] = mirror->widget();
  return mirror->widget();
}

std::vector<std::pair<QWidget*, LabelShows>> FormControls::LabelsTelling(
    const Control& control) const {
  std::vector<std::pair<QWidget*, LabelShows>> telling;
  for (const QPointer<ControlMirror>& mirror : mirrors_) {
    // The cast gives null for other kinds of mirror and for deleted ones, which are skipped.
    const auto* label = dynamic_cast<const LabelMirror*>(mirror.data());
    const Label* model = label != nullptr ? label->LabelModel() : nullptr;
    if (model != nullptr && model->ShowsOf() == &control &&
        model->Shows() != LabelShows::kCaption) {
      telling.emplace_back(label->widget(), model->Shows());
    }
  }
  return telling;
}

QWidget* FormControls::WidgetOf(const Control& control) const {
  const auto it = widgets_.find(&control);
  return it == widgets_.end() ? nullptr : it->second.data();
}

void FormControls::Detach() {
  // Makes Form() null for good, so later Add calls do nothing.
  detached_ = true;
  for (const QPointer<ControlMirror>& mirror : mirrors_) {
    if (!mirror.isNull()) mirror->Detach();
  }
}

void FormControls::FollowFocus() {
  KeyboardFocus* keyboard = Keyboard();
  if (keyboard == nullptr || Form() == nullptr || keyboard->Focused() == nullptr) return;
  QWidget* widget = WidgetOf(*keyboard->Focused());
  // The hasFocus check ends a loop: setFocus raises FocusIn, whose handling runs Input and comes
  // back here.
  if (widget != nullptr && !widget->hasFocus() && widget->isEnabled()) {
    widget->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace quorvels::qt
