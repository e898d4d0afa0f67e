/*
 * Keeps toolkit widgets and control models in step in both directions. A derived constructor sets
 * up its widget and then calls Start, which hooks up the event filter and the model's observer and
 * shows the first state. A change in the model reaches Show through the observer, with the
 * widget's signals blocked; the widget's signals and filtered events go through Input, which runs
 * the model's handler and then shows the model again. Both paths rely on Model(), which is null
 * once either end is gone.
 */
#include "platform/qt/control_mirror.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

#include "platform/qt/form_controls.h"
#include "platform/qt/qt_desktop.h"
#include "platform/qt/toolkit_units.h"
#include "platform/ui/control_pixels.h"
#include "platform/ui/mirror_rules.h"

namespace quorvels::qt {
namespace {

// Red sits in the low byte: 0xFF8040 gives red 64, green 128, blue 255.
QColor ColorFromRef(ColorRef color) {
  return {color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF};
}

// Captions break lines with CR LF; the toolkit breaks at LF.
QString LabelText(const std::string& caption) {
  QString text = QString::fromStdString(caption);
  // The pair goes first: replacing lone CRs before it would turn one CR LF into two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

Qt::Alignment HorizontalAlignment(Alignment alignment) {
  switch (alignment) {
    case Alignment::kLeft:
      return Qt::AlignLeft;
    case Alignment::kRight:
      return Qt::AlignRight;
    case Alignment::kCenter:
      return Qt::AlignHCenter;
  }
  return Qt::AlignLeft;
}

// Shows nothing of its own and takes no mouse input: the form's picture and handlers stay as
// they are under it.
class GroupBox final : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {}
  // An ignored mouse event travels on to the parent widget, through outer groups up to the form.
  void mousePressEvent(QMouseEvent* event) override { event->ignore(); }
  void mouseMoveEvent(QMouseEvent* event) override { event->ignore(); }
  void mouseReleaseEvent(QMouseEvent* event) override { event->ignore(); }
};

}  // namespace

ControlMirror::ControlMirror(FormControls& host, Control& control)
    : QObject(&host), host_(host), control_(&control) {}

ControlMirror::~ControlMirror() { Detach(); }

// The model may keep its observer and still call it, so the shared link is emptied before this
// side lets go of it. Resetting link_ also makes Model() null from here on, and a second call
// finds nothing to undo.
void ControlMirror::Detach() {
  if (const std::shared_ptr<Link> link = link_.lock()) link->mirror = nullptr;
  link_.reset();
  control_ = nullptr;
}

void ControlMirror::Start(QWidget& widget) {
  widget_ = &widget;
  widget.installEventFilter(this);
  // The callback holds the link strongly and the mirror only weakly, so link_ expires when the
  // model's observer goes. A callback holding the bare mirror would dangle if the model outlived
  // it.
  auto link = std::make_shared<Link>(Link{this});
  link_ = link;
  control_->SetObserver([link] {
    if (link->mirror != nullptr) link->mirror->ShowBlocked();
  });
  // Needs link_ set already, or Model() would be null and nothing copied; it precedes show() so
  // that the widget first appears in the model's state.
  ShowBlocked();
  widget.show();
}

Control* ControlMirror::Model() const {
  if (link_.expired() || widget_.isNull() || host_.Form() == nullptr) return nullptr;
  return control_;
}

void ControlMirror::ShowBlocked() {
  if (widget_.isNull()) return;
  // Without the blocker, setting a bar's value would emit valueChanged and come back as user
  // input.
  const QSignalBlocker blocker(widget_.data());
  Show();
}

// Showing the model afterwards undoes what it refused: if the user moves a bar to 7 and the model
// stays at 5, the widget returns to 5. Focus is followed last, since FollowFocus skips a widget
// that is still disabled.
void ControlMirror::Input(const std::function<void()>& handler) {
  PeerWidget* form = host_.Form();
  if (Model() == nullptr || form == nullptr) return;
  form->RunChildInput(handler);
  // Still here even when the handler unloaded the window: the form's widget owns the mirror
  // and goes only after this event.
  ShowBlocked();
  host_.FollowFocus();
}

void ControlMirror::ShowPlacement(QWidget& widget, const Control& control) {
  const PixelRect at = ControlPixelRect(control, ToolkitScreen());
  // Inside a group the place is the group's own: every control keeps its pixels.
  QPoint origin;
  // For a group at (100, 60) in the window, a control meant for (120, 80) goes to (20, 20) inside
  // it; mapTo also covers nested groups.
  if (QWidget* parent = widget.parentWidget(); parent != nullptr && !parent->isWindow()) {
    origin = parent->mapTo(parent->window(), QPoint());
  }
  widget.setGeometry(ToToolkit(at).translated(-origin));
  widget.setEnabled(control.Enabled());
  const QString name = QString::fromStdString(control.AccessibleName());
  if (widget.accessibleName() != name) widget.setAccessibleName(name);
}

bool ControlMirror::eventFilter(QObject* watched, QEvent* event) {
  // Focus leaving needs no report: the model moves its focus when another control takes it,
  // and a switch to another window leaves it where it is.
  if (watched == widget_ && event->type() == QEvent::FocusIn) {
    Control* control = Model();
    KeyboardFocus* keyboard = host_.Keyboard();
    if (control != nullptr && keyboard != nullptr) {
      Input([control, keyboard] { keyboard->SetFocus(*control); });
    }
  }
  // The base filter returns false, so the widget still handles the event itself.
  return QObject::eventFilter(watched, event);
}

LabelMirror::LabelMirror(FormControls& host, Label& label)
    : ControlMirror(host, label), widget_(new QLabel(host.ContainerOf(label))) {
  // Keeps a caption that looks like markup from being rendered as rich text.
  widget_->setTextFormat(Qt::PlainText);
  widget_->setAutoFillBackground(true);
  widget_->setFocusPolicy(Qt::NoFocus);
  widget_->setLineWidth(1);
  Start(*widget_);
}

void LabelMirror::Show() {
  auto* label = static_cast<Label*>(Model());
  if (label == nullptr) return;
  QLabel& widget = *widget_;
  widget.setText(LabelText(label->Caption()));
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, ColorFromRef(label->BackColor()));
  // A disabled label keeps the toolkit's greyed text.
  palette.setColor(QPalette::Active, QPalette::WindowText, ColorFromRef(label->ForeColor()));
  // Set for this state too, so the text keeps its colour when the window is not the active one.
  palette.setColor(QPalette::Inactive, QPalette::WindowText, ColorFromRef(label->ForeColor()));
  widget.setPalette(palette);
  widget.setFrameStyle(label->Border() ? QFrame::Panel | QFrame::Sunken : QFrame::NoFrame);
  widget.setAlignment(HorizontalAlignment(label->GetAlignment()) | Qt::AlignTop);
  ShowPlacement(widget, *label);
  // Comes after ShowPlacement because the rule reads the height just set there.
  widget.setWordWrap(
      !KeepsOneLine(label->AutoSize(), widget.height(), widget.fontMetrics().lineSpacing()));
}

bool LabelMirror::eventFilter(QObject* watched, QEvent* event) {
  if (watched == widget_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    auto* label = static_cast<Label*>(Model());
    // A press that is dragged off the label and released outside it is no click.
    if (label != nullptr && mouse->button() == Qt::LeftButton &&
        widget_->rect().contains(mouse->position().toPoint())) {
      Input([label] { label->Click(); });
    }
  }
  return ControlMirror::eventFilter(watched, event);
}

// Only stores the pointer: the mirror is still under construction when it creates its bar.
BarWidget::BarWidget(ScrollBarMirror& mirror, QWidget* parent)
    : FocusRing<QScrollBar>(Qt::Vertical, parent), mirror_(&mirror) {}

ScrollBarMirror::ScrollBarMirror(FormControls& host, VScrollBar& bar)
    : ControlMirror(host, bar), widget_(new BarWidget(*this, host.ContainerOf(bar))) {
  widget_->setFocusPolicy(Qt::StrongFocus);
  // Every move of the user's (arrows, track, thumb, keys, wheel) arrives as a new position.
  connect(widget_, &QScrollBar::valueChanged, this, [this](int position) {
    auto* model = static_cast<VScrollBar*>(Model());
    if (model == nullptr) return;
    const int direction = ScrollDirection(*model);
    Input([model, direction, position] { model->Track(direction * position); });
  });
  Start(*widget_);
}

std::vector<std::pair<QWidget*, LabelShows>> ScrollBarMirror::Telling() const {
  const Control* bar = Model();
  if (bar == nullptr) return {};
  return host().LabelsTelling(*bar);
}

void ScrollBarMirror::SetFromTool(int32_t value) {
  auto* model = static_cast<VScrollBar*>(Model());
  if (model != nullptr) Input([model, value] { model->Track(value); });
}

void ScrollBarMirror::Show() {
  auto* bar = static_cast<VScrollBar*>(Model());
  if (bar == nullptr) return;
  QScrollBar& widget = *widget_;
  // The toolkit's range must run upwards, so positions are multiplied by the model's direction.
  // With -1, Min 100 and Max 0 become the range -100 to 0, and value 30 stands at -30; the
  // valueChanged handler multiplies again and gets 30 back.
  const int direction = ScrollDirection(*bar);
  widget.setRange(direction * bar->Min(), direction * bar->Max());
  widget.setSingleStep(bar->SmallChange());
  widget.setPageStep(bar->LargeChange());
  // Set after the range, since the toolkit clamps a value to the range it has at that moment.
  widget.setValue(direction * bar->Value());
  ShowPlacement(widget, *bar);
}

ListMirror::ListMirror(FormControls& host, ComboBox& list)
    : ControlMirror(host, list), widget_(new FocusRing<QComboBox>(host.ContainerOf(list))) {
  widget_->setEditable(false);
  widget_->setFocusPolicy(Qt::StrongFocus);
  // A choice of the user's, also of the entry already chosen.
  connect(widget_, &QComboBox::activated, this, [this](int index) {
    if (auto* model = static_cast<ComboBox*>(Model())) {
      Input([model, index] { model->Choose(index); });
    }
  });
  Start(*widget_);
}

void ListMirror::Show() {
  auto* list = static_cast<ComboBox*>(Model());
  if (list == nullptr) return;
  QComboBox& widget = *widget_;
  MirrorListEntries(
      *list, shown_, [&widget](std::size_t index) { widget.removeItem(static_cast<int>(index)); },
      [&widget](const std::string& entry) { widget.addItem(QString::fromStdString(entry)); });
  // Follows the entry updates, which can shift the toolkit's own current index.
  widget.setCurrentIndex(list->ListIndex());
  // The toolkit never opens the list narrower than the box.
  widget.view()->setMinimumWidth(ToToolkit(list->DroppedWidth()));
  ShowPlacement(widget, *list);
}

GroupMirror::GroupMirror(FormControls& host, ControlGroup& group)
    : ControlMirror(host, group), widget_(new GroupBox(host.ContainerOf(group))) {
  widget_->setFocusPolicy(Qt::NoFocus);
  Start(*widget_);
}

void GroupMirror::Show() {
  auto* group = static_cast<ControlGroup*>(Model());
  if (group == nullptr) return;
  const QString caption = QString::fromStdString(group->Caption());
  widget_->setTitle(caption);
  // Precedes the naming below: when the model has no accessible name this leaves an empty one,
  // which the caption then replaces.
  ShowPlacement(*widget_, *group);
  // Named for itself: the toolkit would name a group inside another after the outer one.
  if (group->AccessibleName().empty()) widget_->setAccessibleName(caption);
}

ButtonMirror::ButtonMirror(FormControls& host, CommandButton& button)
    : ControlMirror(host, button), widget_(new FocusRing<QPushButton>(host.ContainerOf(button))) {
  // Enter and Esc belong to the model's keyboard, which knows the default and cancel roles.
  widget_->setAutoDefault(false);
  widget_->setFocusPolicy(Qt::StrongFocus);
  connect(widget_, &QPushButton::clicked, this, [this] {
    // The model is looked up at each click, so a click after either end is gone does nothing.
    if (auto* model = static_cast<CommandButton*>(Model())) Input([model] { model->Click(); });
  });
  Start(*widget_);
}

void ButtonMirror::Show() {
  auto* button = static_cast<CommandButton*>(Model());
  if (button == nullptr) return;
  QPushButton& widget = *widget_;
  widget.setText(QString::fromStdString(button->Caption()));
  widget.setDefault(button->Default());
  ShowPlacement(widget, *button);
}

}  // namespace quorvels::qt
