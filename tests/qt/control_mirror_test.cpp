/*
 * Drives control models and the Qt widgets made for them against each other, to show that the two
 * stay in step in both directions. The fixture sets a FormControls host on a PeerWidget window; a
 * test fills in a model, hands it to the host, and looks up the resulting widget by that model.
 * Changes to the model are then read back from the widget, while key events, clicks and
 * accessibility actions on the widget are read back from the model and its handlers. One
 * KeyboardFocus serves both the window's input sink and the host, so focus and keys have a single
 * state to agree on. The last tests cover lifetime: a window closed from within a click, handlers
 * that throw, and models that are detached or destroyed first.
 */
#include "platform/qt/control_mirror.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/qt/accessible_widgets.h"
#include "platform/qt/form_controls.h"
#include "platform/qt/peer_widget.h"
#include "platform/qt/qt_desktop.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/mirror_rules.h"

namespace quorvels::qt {
namespace {

// The window's own input goes to its keyboard, as a form routes it.
struct KeyboardSink : InputSink {
  // Keeps only a reference, so the KeyboardFocus must outlive the sink.
  explicit KeyboardSink(KeyboardFocus& focus) : keyboard(focus) {}
  void DispatchActivate() override {}
  void DispatchMouseDown(int16_t, int16_t, float, float) override {}
  void DispatchMouseMove(int16_t, int16_t, float, float) override {}
  void DispatchKeyDown(int16_t key, int16_t shift) override { keyboard.KeyDown(key, shift); }
  void DispatchKeyPress(int16_t ascii) override { keyboard.KeyPress(ascii); }
  void DispatchClose() override {}
  KeyboardFocus& keyboard;
};

// Takes activation notices and drops them; the window's constructor wants an observer, but no test
// here looks at activation through it.
struct NoObserver : PeerWidget::Observer {
  void OnToolkitActivated(PeerWidget&) override {}
};

// Answers at once without opening a window, so a test cannot hang on a dialog. Text width is 90
// twips a byte whatever the font: an eight-byte caption measures 720.
struct FixedDialogs : Dialogs {
  int32_t MessageBox(std::string_view, std::string_view, int32_t) override { return 1; }
  std::string InputBox(std::string_view, std::string_view) override { return {}; }
  double TextWidthTwips(std::string_view text) override { return 90.0 * text.size(); }
};

class ControlMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new PeerWidget(observer, &sink, &image, Qt::Window | Qt::FramelessWindowHint);
    form->resize(image.width(), image.height());
    host = new FormControls(*form);  // owned by the form's widget
    // Tests read and set focus on this same object directly, so what the host reports here can be
    // compared with the toolkit's own focus.
    host->SetKeyboard(keyboard);
  }
  // Runs after the test body, so the test's local models are already destroyed when the window and
  // its widgets go. If the window was deleted during the test the QPointer is null, and deleting
  // null does nothing.
  void TearDown() override { delete form.data(); }

  // Gives null when the widget is of another class than W as well as when there is none, so a null
  // check on the result also checks the kind of widget made.
  template <typename W>
  W* WidgetOf(const Control& control) {
    return qobject_cast<W*>(host->WidgetOf(control));
  }
  // Delivers a press directly to the widget before returning, so neither focus nor a visible
  // window is needed. A character has to be passed as text too, because QKeyEvent does not derive
  // it from the key code.
  static void Key(QWidget* widget, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
  }
  // Shows the window and waits until the toolkit has made it active, so focus moves are real.
  void Activate() {
    form->show();
    form->activateWindow();
    // Activation arrives as events, so the loop lets them in, giving up after 100 passes. The
    // assertion below only leaves this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    for (int i = 0; i < 100 && !form->isActiveWindow(); ++i) QCoreApplication::processEvents();
    ASSERT_TRUE(form->isActiveWindow());
  }
  // Converts twips to whole pixels, rounding the four numbers separately. At 15 twips a pixel,
  // 4320, 1980, 255, 305 becomes 288, 132, 17, 20, the last from 20.33.
  static QRect Pixels(double left, double top, double width, double height) {
    const ScreenInfo s = ToolkitScreen();
    return {static_cast<int>(std::lround(left / s.twips_per_pixel_x)),
            static_cast<int>(std::lround(top / s.twips_per_pixel_y)),
            static_cast<int>(std::lround(width / s.twips_per_pixel_x)),
            static_cast<int>(std::lround(height / s.twips_per_pixel_y))};
  }

  // The sink binds to the keyboard, so the keyboard is declared first. The window is given
  // pointers to the sink and the image, which stay valid because TearDown deletes it before these
  // members are destroyed.
  NoObserver observer;
  KeyboardFocus keyboard;
  KeyboardSink sink{keyboard};
  Image image{400, 450, 0xC0C0C0};
  FixedDialogs dialogs;
  QPointer<PeerWidget> form;
  FormControls* host = nullptr;
};

// How far down the widget's thumb sits, 0 at the top and 1 at the bottom.
double FromTop(const QScrollBar& w) {
  // Being a fraction of the widget's own scale, this works whether or not that scale is negated.
  // The two ends must differ, or the result is not a number.
  return static_cast<double>(w.value() - w.minimum()) / (w.maximum() - w.minimum());
}

TEST_F(ControlMirrorTest, ABarShowsMinAtTheTopAndFollowsItsModelWithoutEcho) {
  VScrollBar bar;
  bar.SetValue(5);
  bar.SetRange(9, 1);
  bar.SetLargeChange(10);
  bar.Move(4320, 1980, 255, 305);
  int changes = 0;
  bar.OnChange([&] { ++changes; });
  host->AddScrollBar(bar);
  QScrollBar* w = WidgetOf<QScrollBar>(bar);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->orientation(), Qt::Vertical);
  // 5 lies halfway from 9 to 1: four of eight steps down.
  EXPECT_DOUBLE_EQ(FromTop(*w), 0.5);
  EXPECT_EQ(w->pageStep(), 10);
  EXPECT_EQ(w->geometry(), Pixels(4320, 1980, 255, 305));

  bar.SetValue(7);  // a quarter of the way down from 9 to 1
  EXPECT_DOUBLE_EQ(FromTop(*w), 0.25);
  EXPECT_EQ(changes, 1);  // showing it on the widget ran no second change
  bar.SetMin(7);          // now 7 is the top
  EXPECT_DOUBLE_EQ(FromTop(*w), 0.0);
  bar.SetEnabled(false);
  EXPECT_FALSE(w->isEnabled());
  // Moving Min to the current value and disabling the bar leave the value at 7, so neither counts
  // as a change.
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlMirrorTest, TheUsersMovesSetTheModelUpTowardMin) {
  struct Case {
    int16_t min, max, start;
    int key;
    int16_t expected;
  };
  // Up goes toward Min, so it raises 5 to 6 on a 9 to 1 bar but lowers it to 4 on a 1 to 9 bar.
  // Pages move by the large change of 10 and stop at the ends: 96 goes to 106, but 140 stops at
  // 141.
  const Case cases[] = {
      {9, 1, 5, Qt::Key_Up, 6},          {9, 1, 5, Qt::Key_Down, 4},
      {9, 1, 5, Qt::Key_PageDown, 1},    {9, 1, 5, Qt::Key_Home, 9},
      {9, 1, 5, Qt::Key_End, 1},         {1, 9, 5, Qt::Key_Up, 4},
      {141, 8, 96, Qt::Key_PageUp, 106}, {141, 8, 140, Qt::Key_PageUp, 141},
  };
  for (const Case& c : cases) {
    // The model ends with the pass while the host stays, so later passes run beside widgets whose
    // models are gone.
    VScrollBar bar;
    bar.SetValue(c.start);
    bar.SetRange(c.min, c.max);
    bar.SetLargeChange(10);
    std::vector<int> seen;
    bar.OnChange([&] { seen.push_back(bar.Value()); });
    host->AddScrollBar(bar);
    Key(WidgetOf<QScrollBar>(bar), c.key);
    EXPECT_EQ(bar.Value(), c.expected) << c.min << ".." << c.max << " key " << c.key;
    EXPECT_EQ(seen, std::vector<int>{c.expected}) << "one change per move";
  }
}

// A tool reads the number the dialog shows, not the widget's negated scale, and Increase
// raises it whichever end of the bar is Min; what the tool sets stays within the ends shown.
TEST_F(ControlMirrorTest, AssistiveToolsReadAndSetTheBarsNumber) {
  // Has to come before the query below, since Qt creates a widget's accessible interface on the
  // first request and then keeps it.
  InstallAccessibleWidgets();
  struct Case {
    int16_t min, max, start;
    int16_t shown_lower, shown_upper;
    double set;
    int16_t after_increase, after_set;
  };
  const Case cases[] = {
      {9, 1, 5, 1, 9, 7, 6, 7},        // Draw Speed: 9 at the top
      {9, 1, 9, 1, 9, 100, 9, 9},      // at the top already; past the end stops there
      {1, 9, 5, 1, 9, 2, 6, 2},        // Min at the top: the widget is not negated
      {141, 4, 70, 8, 141, 5, 71, 8},  // a wider bar than its range box: the box's ends
  };
  for (const Case& c : cases) {
    VScrollBar bar;
    bar.SetValue(c.start);
    bar.SetRange(c.min, c.max);
    bar.SetShownRange(c.shown_lower, c.shown_upper);
    bar.SetAccessibleName("Draw Speed");
    std::vector<int> changes;
    bar.OnChange([&] { changes.push_back(bar.Value()); });
    host->AddScrollBar(bar);
    QScrollBar* w = WidgetOf<QScrollBar>(bar);
    QAccessibleInterface* tool = QAccessible::queryAccessibleInterface(w);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->role(), QAccessible::Slider);
    EXPECT_EQ(tool->text(QAccessible::Name), "Draw Speed");
    QAccessibleValueInterface* value = tool->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toInt(), c.start);
    EXPECT_EQ(value->minimumValue().toInt(), c.shown_lower);
    EXPECT_EQ(value->maximumValue().toInt(), c.shown_upper);
    EXPECT_EQ(tool->text(QAccessible::Value), QString::number(c.start));

    // Increase follows the number, not the direction on screen: on the 1 to 9 bar, going from 5 to
    // 6 moves the thumb down.
    tool->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(bar.Value(), c.after_increase) << c.min << ".." << c.max;
    value->setCurrentValue(c.set);
    EXPECT_EQ(bar.Value(), c.after_set) << "set " << c.set;
    EXPECT_EQ(value->currentValue().toInt(), c.after_set);
    // The widget follows, as after the user's own move.
    EXPECT_EQ(ScrollDirection(bar) * w->value(), c.after_set);
    // A step that leaves the number where it was must report nothing. The first case expects 6
    // then 7; the second starts at its upper end, stays at 9 twice, and expects an empty list.
    std::vector<int> expected;
    if (c.after_increase != c.start) expected.push_back(c.after_increase);
    if (c.after_set != c.after_increase) expected.push_back(c.after_set);
    EXPECT_EQ(changes, expected) << "one change per move, as the user's";
  }
}

// A group is a named container, and its controls keep the pixels the layout gives them.
TEST_F(ControlMirrorTest, AGroupHoldsItsControlsWhereTheyWere) {
  InstallAccessibleWidgets();
  ControlGroup outer, inner;
  outer.SetCaption("Quorvels");
  outer.Move(60, 1920, 2895, 4455);
  inner.SetCaption("Size");
  inner.SetGroup(&outer);
  inner.Move(180, 3225, 2655, 975);
  VScrollBar bar;
  bar.SetGroup(&inner);
  bar.Move(1560, 3420, 255, 305);
  // Only the bar is added. The chain from bar to inner to outer is enough for the host to make
  // both boxes.
  host->AddScrollBar(bar);
  QScrollBar* w = WidgetOf<QScrollBar>(bar);
  auto* box = qobject_cast<QGroupBox*>(w->parentWidget());
  ASSERT_NE(box, nullptr);
  // Models are placed in window coordinates even inside a group, whereas geometry() would be
  // relative to the box, so the position is mapped back to the form before comparing.
  EXPECT_EQ(QRect(w->mapTo(form, QPoint()), w->size()), Pixels(1560, 3420, 255, 305));
  QAccessibleInterface* group = QAccessible::queryAccessibleInterface(box);
  EXPECT_EQ(group->role(), QAccessible::Grouping);
  // Its own name, not the outer group's, which the toolkit would give it.
  EXPECT_EQ(group->text(QAccessible::Name), "Size");
  EXPECT_EQ(group->parent()->text(QAccessible::Name), "Quorvels");
  // A box that took focus would be an extra stop when tabbing between the controls.
  EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
}

TEST_F(ControlMirrorTest, AHandlerThatNarrowsTheRangeIsShownAtOnce) {
  // As a coupled pair does: the move's own handler changes what the user may reach.
  VScrollBar bar;
  bar.SetValue(50);
  bar.SetRange(96, 4);
  // Runs while the widget is still handling its own move, so the new range has to reach the widget
  // from inside that move.
  bar.OnChange([&] { bar.SetMax(bar.Value()); });
  host->AddScrollBar(bar);
  QScrollBar* w = WidgetOf<QScrollBar>(bar);
  // Sub steps toward the widget's minimum, which is the top, so 50 becomes 51. The handler then
  // sets Max to 51, leaving a range of 96 to 51 by the time this call returns.
  w->triggerAction(QAbstractSlider::SliderSingleStepSub);  // up
  EXPECT_EQ(bar.Value(), 51);
  EXPECT_DOUBLE_EQ(FromTop(*w), 1.0);                      // 51 is now the bottom end
  w->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // down: nowhere to go
  EXPECT_EQ(bar.Value(), 51);
}

TEST_F(ControlMirrorTest, FocusDigitsEnterAndEscReachTheModelsKeyboard) {
  VScrollBar first, second;
  CommandButton ok, cancel;
  ok.SetDefault(true);
  cancel.SetCancel(true);
  // Enter and Esc find the default and the cancel button through the keyboard, so the buttons are
  // registered there as well as added to the host below.
  keyboard.AddButton(ok);
  keyboard.AddButton(cancel);
  std::vector<std::string> log;
  first.OnGotFocus([&] { log.push_back("got first"); });
  first.OnLostFocus([&] { log.push_back("lost first"); });
  second.OnGotFocus([&] { log.push_back("got second"); });
  second.OnKeyPress([&](int16_t ascii) { log.push_back("key " + std::string(1, char(ascii))); });
  ok.OnClick([&] { log.push_back("ok"); });
  cancel.OnClick([&] { log.push_back("cancel"); });
  host->AddScrollBar(first);
  host->AddScrollBar(second);
  host->AddButton(ok);
  host->AddButton(cancel);
  ASSERT_NO_FATAL_FAILURE(Activate());
  EXPECT_EQ(keyboard.Focused(), &first);  // the first control announced
  EXPECT_EQ(log, std::vector<std::string>{"got first"});
  log.clear();

  // Three moves, starting from the first bar. The second bar has no lost-focus handler, so the
  // middle move logs only "got first".
  WidgetOf<QScrollBar>(second)->setFocus(Qt::TabFocusReason);
  WidgetOf<QScrollBar>(first)->setFocus(Qt::TabFocusReason);
  WidgetOf<QScrollBar>(second)->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(keyboard.Focused(), &second);
  Key(WidgetOf<QScrollBar>(second), Qt::Key_7, "7");
  Key(WidgetOf<QScrollBar>(second), Qt::Key_Return, "\r");
  Key(WidgetOf<QScrollBar>(second), Qt::Key_Escape, QString(QChar(27)));
  // Return and Escape show up as the buttons' clicks and leave no "key" entry from the focused
  // bar; only the digit reaches its key handler.
  EXPECT_EQ(log, (std::vector<std::string>{"lost first", "got second", "got first", "lost first",
                                           "got second", "key 7", "ok", "cancel"}));
}

TEST_F(ControlMirrorTest, ALabelShowsItsModelAndItsAccessKeyLeadsToItsControl) {
  Label label(dialogs);
  label.SetCaption("Sc&heme:");
  label.SetBackColor(PackColorRef(10, 20, 30));
  label.SetForeColor(PackColorRef(200, 100, 50));
  label.SetBorder(true);
  label.SetAlignment(Alignment::kCenter);
  label.Move(180, 2220, 1395, 195);
  VScrollBar bar;
  int clicks = 0;
  label.OnClick([&] {
    ++clicks;
    keyboard.SetFocus(bar);
  });
  // The label comes before its control, as it may.
  host->AddLabel(label, &bar);
  host->AddScrollBar(bar);
  QLabel* w = WidgetOf<QLabel>(label);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->text(), "Sc&heme:");
  // The buddy is the widget Qt turns to when the label's access key, here Alt+H, is pressed. It
  // must be set even though the label was added before the bar.
  EXPECT_EQ(w->buddy(), WidgetOf<QScrollBar>(bar));
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(10, 20, 30));
  EXPECT_EQ(w->palette().color(QPalette::Active, QPalette::WindowText), QColor(200, 100, 50));
  EXPECT_NE(w->frameShape(), QFrame::NoFrame);
  EXPECT_TRUE(w->alignment() & Qt::AlignHCenter);
  EXPECT_EQ(w->geometry(), Pixels(180, 2220, 1395, 195));

  label.SetCaption("one\r\ntwo");
  label.SetBorder(false);
  // The model's CR LF pair is a single line feed on the widget.
  EXPECT_EQ(w->text(), "one\ntwo");
  EXPECT_EQ(w->frameShape(), QFrame::NoFrame);

  // A click moves the model's focus, and the toolkit's follows it.
  ASSERT_NO_FATAL_FAILURE(Activate());
  // In the label's own coordinates, near its top left corner. The release alone is sent, and that
  // is enough to run the click handler.
  const QPointF inside(2, 2);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, w->mapToGlobal(inside), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &release);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(keyboard.Focused(), &bar);
  // The handler set only the model's focus. The widget can report having focus only in an active
  // window, hence the activation above.
  EXPECT_TRUE(WidgetOf<QScrollBar>(bar)->hasFocus());
}

TEST_F(ControlMirrorTest, AListFollowsItsEntriesAndSelectionAndReportsTheUsersChoice) {
  ComboBox list;
  for (const char* name : {"Alpha", "Beta", "Gamma"}) list.AddItem(name);
  // Chosen before the handler is attached, so this selection is not part of the counts below.
  list.SetListIndex(0);
  list.SetDroppedWidth(300);
  int selections = 0;
  list.OnClick([&] { ++selections; });
  host->AddList(list);
  QComboBox* w = WidgetOf<QComboBox>(list);
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->isEditable());
  EXPECT_GE(w->view()->minimumWidth(), 300);
  auto items = [w] {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(w->count()));
    for (int i = 0; i < w->count(); ++i) names.push_back(w->itemText(i).toStdString());
    return names;
  };
  EXPECT_EQ(items(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(w->currentIndex(), 0);

  list.AddItem("Delta");
  list.RemoveItem(1);
  list.SetListIndex(2);
  EXPECT_EQ(items(), (std::vector<std::string>{"Alpha", "Gamma", "Delta"}));
  EXPECT_EQ(w->currentIndex(), 2);
  list.SetListIndex(ComboBox::kNoSelection);
  EXPECT_EQ(w->currentIndex(), -1);
  // One for choosing entry 2 and one for clearing the selection; adding and removing entries ran
  // no handler.
  EXPECT_EQ(selections, 2);

  list.SetListIndex(0);
  Key(w, Qt::Key_Down);  // the user picks the next entry
  EXPECT_EQ(list.ListIndex(), 1);
  EXPECT_EQ(w->currentIndex(), 1);
  EXPECT_EQ(selections, 4);  // the code's and the user's, each once
}

TEST_F(ControlMirrorTest, AButtonShowsItsModelAndAClickRunsItsHandler) {
  CommandButton button;
  button.SetCaption("&Test");
  button.SetDefault(true);
  button.Move(4440, 1020, 975, 375);
  int clicks = 0;
  button.OnClick([&] { ++clicks; });
  host->AddButton(button);
  QPushButton* w = WidgetOf<QPushButton>(button);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->text(), "&Test");
  EXPECT_TRUE(w->isDefault());
  EXPECT_EQ(w->geometry(), Pixels(4440, 1020, 975, 375));
  w->click();
  EXPECT_EQ(clicks, 1);

  button.SetEnabled(false);
  EXPECT_FALSE(w->isEnabled());
  // Qt ignores click() on a disabled button, so the count stays at 1.
  w->click();
  EXPECT_EQ(clicks, 1);
  button.SetEnabled(true);
  button.SetCaption("OK");
  EXPECT_TRUE(w->isEnabled());
  EXPECT_EQ(w->text(), "OK");
}

TEST_F(ControlMirrorTest, AClickThatClosesTheWindowLeavesItsWidgetsUntilTheClickIsDone) {
  CommandButton button;
  host->AddButton(button);
  // Tracks the button so the end of the test can see it go. The handler below runs inside this
  // button's own click, so deleting the button there would destroy an object still in use further
  // up the stack.
  QPointer<QPushButton> w = WidgetOf<QPushButton>(button);
  bool form_there_after_close = false;
  button.OnClick([&] {
    // What the window's peer does when its model unloads it.
    host->Detach();
    form->Orphan();
    form_there_after_close = !form.isNull();
  });
  form->show();
  w->click();
  EXPECT_TRUE(form_there_after_close);
  ASSERT_FALSE(form.isNull());
  EXPECT_FALSE(form->isVisible());
  // The deletion waits for this pass of the event loop and takes the button along as the window's
  // child. TearDown then finds a null pointer.
  QCoreApplication::processEvents();
  EXPECT_TRUE(form.isNull());
  EXPECT_TRUE(w.isNull());
}

TEST_F(ControlMirrorTest, AHandlersErrorIsKeptForThePumpThatRanIt) {
  CommandButton button;
  button.OnClick([] { throw std::runtime_error("store unwritable"); });
  host->AddButton(button);
  // Qt does not support exceptions passing through its signal dispatch, so the click must return
  // normally. The error is kept and thrown by RethrowKeptError, outside the toolkit's code.
  EXPECT_NO_THROW(WidgetOf<QPushButton>(button)->click());
  EXPECT_THROW(RethrowKeptError(), std::runtime_error);
}

TEST_F(ControlMirrorTest, DetachedOrGoneModelsAndWidgetsNoLongerReachEachOther) {
  VScrollBar bar;
  bar.SetValue(5);
  bar.SetRange(9, 1);
  CommandButton button;
  int clicks = 0;
  button.OnClick([&] { ++clicks; });
  auto gone = std::make_unique<VScrollBar>();
  host->AddScrollBar(bar);
  host->AddButton(button);
  host->AddScrollBar(*gone);
  // Fetched while the model still exists, because the lookup goes by the model.
  QScrollBar* gone_widget = WidgetOf<QScrollBar>(*gone);
  gone.reset();  // its window object released first
  // Nothing is checked afterwards: the point is that the widget's move must not reach the
  // destroyed model.
  gone_widget->triggerAction(QAbstractSlider::SliderSingleStepAdd);

  QScrollBar* w = WidgetOf<QScrollBar>(bar);
  const int shown = w->value();
  host->Detach();
  bar.SetValue(8);
  EXPECT_EQ(w->value(), shown);
  // Still connected, this would take the model to 9, the top of the bar; 8 shows that the widget's
  // moves no longer arrive.
  w->triggerAction(QAbstractSlider::SliderToMinimum);
  EXPECT_EQ(bar.Value(), 8);
  // The host still finds the widget after Detach, but its click no longer reaches the model's
  // handler.
  WidgetOf<QPushButton>(button)->click();
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace quorvels::qt
