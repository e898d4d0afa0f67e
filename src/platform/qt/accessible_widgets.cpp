#include "platform/qt/accessible_widgets.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/qt/control_mirror.h"
#include "platform/qt/peer_widget.h"

namespace quorvels::qt {
namespace {

class ApplicationAccessible final : public QAccessibleApplication {
 public:
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return QString::fromLatin1(kAccessibleApplicationName);
    return QAccessibleApplication::text(t);
  }
};

// The program's windows that sit inside `host`'s window (a form's preview): windows of their
// own for the toolkit, so not among its child widgets. In the order of their ids, so that a
// child keeps its index.
std::vector<QWidget*> WindowsInside(const QWidget& host) {
  std::vector<QWidget*> inside;
  const QWindow* window = host.windowHandle();
  if (window == nullptr) return inside;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w != &host && w->windowHandle() != nullptr && w->windowHandle()->parent() == window &&
        dynamic_cast<PeerWidget*>(w) != nullptr) {
      inside.push_back(w);
    }
  }
  std::sort(inside.begin(), inside.end(),
            [](const QWidget* a, const QWidget* b) { return a->winId() < b->winId(); });
  return inside;
}

QWidget* WidgetOfWindow(const QWindow* window) {
  if (window == nullptr) return nullptr;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->windowHandle() == window) return w;
  }
  return nullptr;
}

// A window of the program's: the dialog is a dialog with the windows inside it as children;
// a window inside another (the preview) is a picture, a child of the one it sits in.
class PeerAccessible final : public QAccessibleWidget {
 public:
  explicit PeerAccessible(PeerWidget& widget) : QAccessibleWidget(&widget) {}

  QAccessible::Role role() const override {
    if (widget()->windowType() == Qt::Dialog) return QAccessible::Dialog;
    if (Host() != nullptr) return QAccessible::Graphic;
    return QAccessibleWidget::role();
  }

  QAccessibleInterface* parent() const override {
    if (QWidget* host = Host()) return QAccessible::queryAccessibleInterface(host);
    return QAccessibleWidget::parent();
  }

  int childCount() const override {
    return QAccessibleWidget::childCount() + static_cast<int>(WindowsInside(*widget()).size());
  }

  QAccessibleInterface* child(int index) const override {
    const int own = QAccessibleWidget::childCount();
    if (index < own) return QAccessibleWidget::child(index);
    const std::vector<QWidget*> inside = WindowsInside(*widget());
    const auto at = static_cast<std::size_t>(index - own);
    return at < inside.size() ? QAccessible::queryAccessibleInterface(inside.at(at)) : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const int own = QAccessibleWidget::indexOfChild(child);
    if (own >= 0 || child == nullptr) return own;
    const std::vector<QWidget*> inside = WindowsInside(*widget());
    const auto it = std::find(inside.begin(), inside.end(), child->object());
    if (it == inside.end()) return -1;
    return QAccessibleWidget::childCount() + static_cast<int>(it - inside.begin());
  }

 private:
  QWidget* Host() const {
    const QWindow* window = widget()->windowHandle();
    return window == nullptr ? nullptr : WidgetOfWindow(window->parent());
  }
};

// A bar as the dialog shows it: the number in its box, between the ends its range box
// shows; Increase raises that number. The widget's own scale is negated on a bar whose Min
// is its larger end, which is what the stock interface would read.
class BarAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit BarAccessible(BarWidget& widget)
      : QAccessibleWidget(&widget, QAccessible::Slider), bar_widget_(&widget) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) {
      const VScrollBar* bar = Bar();
      return bar == nullptr ? QString() : QString::number(bar->Value());
    }
    return QAccessibleWidget::text(t);
  }

  QVariant currentValue() const override { return Read(&VScrollBar::Value); }
  QVariant minimumValue() const override { return Read(&VScrollBar::ShownLower); }
  QVariant maximumValue() const override { return Read(&VScrollBar::ShownUpper); }
  QVariant minimumStepSize() const override { return Read(&VScrollBar::SmallChange); }

  void setCurrentValue(const QVariant& value) override {
    bool ok = false;
    const double wanted = value.toDouble(&ok);
    const VScrollBar* bar = Bar();
    if (!ok || !std::isfinite(wanted) || bar == nullptr) return;
    // Within the ends the tool reads, which the model's own ends contain.
    const double clamped = std::clamp(wanted, static_cast<double>(bar->ShownLower()),
                                      static_cast<double>(bar->ShownUpper()));
    Mirror()->SetFromTool(static_cast<int32_t>(std::lround(clamped)));
  }

  // Besides its caption and its group: its number box is what it controls, and its range box
  // labels it with the ends.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    ScrollBarMirror* mirror = Mirror();
    if (mirror == nullptr) return found;
    for (const auto& [widget, shows] : mirror->Telling()) {
      const QAccessible::Relation relation =
          shows == LabelShows::kValueOf ? QAccessible::Controlled : QAccessible::Label;
      QAccessibleInterface* label = QAccessible::queryAccessibleInterface(widget);
      if (label != nullptr && (match & relation)) found.append({label, relation});
    }
    return found;
  }

  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << increaseAction() << decreaseAction();
  }

  void doAction(const QString& name) override {
    const VScrollBar* bar = Bar();
    if (bar != nullptr && (name == increaseAction() || name == decreaseAction())) {
      const int32_t step = name == increaseAction() ? bar->SmallChange() : -bar->SmallChange();
      setCurrentValue(bar->Value() + step);
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  ScrollBarMirror* Mirror() const { return bar_widget_.isNull() ? nullptr : bar_widget_->mirror(); }
  const VScrollBar* Bar() const {
    ScrollBarMirror* mirror = Mirror();
    return mirror == nullptr ? nullptr : mirror->Bar();
  }
  QVariant Read(int16_t (VScrollBar::*field)() const) const {
    const VScrollBar* bar = Bar();
    return bar == nullptr ? QVariant() : QVariant(static_cast<int>((bar->*field)()));
  }

  QPointer<BarWidget> bar_widget_;
};

QAccessibleInterface* MakeInterface(const QString& /*class_name*/, QObject* object) {
  if (object == nullptr) return nullptr;
  if (object == QCoreApplication::instance()) return new ApplicationAccessible;
  if (auto* bar = dynamic_cast<BarWidget*>(object)) return new BarAccessible(*bar);
  if (auto* peer = dynamic_cast<PeerWidget*>(object)) return new PeerAccessible(*peer);
  return nullptr;
}

}  // namespace

void InstallAccessibleWidgets() {
  static const bool installed = [] {
    QAccessible::installFactory(MakeInterface);
    return true;
  }();
  static_cast<void>(installed);
}

}  // namespace quorvels::qt
