/*
 * Shows the toolkit's modal message and input boxes and turns their outcomes into the program's
 * answer codes and UTF-8 text. Each call blocks until the user answers or CloseOpenBoxes rejects
 * the box from an event handled meanwhile. Text widths come from DialogFont, so they hold only for
 * controls that use it.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QFontMetrics>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/qt/toolkit_units.h"

namespace quorvels::qt {
namespace {

QString FromUtf8(std::string_view text) {
  // The length is passed because a string_view need not end in a null.
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

constexpr qreal kDialogPointSize = 8;

}  // namespace

QFont DialogFont() {
  QFont font = QApplication::font();
  font.setPointSizeF(kDialogPointSize);
  // The layout's widths were made for a narrow face; a condensed one is taken where installed.
  font.setStretch(QFont::SemiCondensed);
  return font;
}

void CloseOpenBoxes() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<QDialog*>(widget);
    if (box != nullptr && box->isVisible() &&
        (qobject_cast<QMessageBox*>(box) != nullptr ||
         qobject_cast<QInputDialog*>(box) != nullptr)) {
      box->reject();
    }
  }
}

int32_t QtDialogs::MessageBox(std::string_view text, std::string_view title, int32_t style) {
  if (style == kMsgBoxQuestionYesNo) {
    const auto answer = QMessageBox::question(nullptr, FromUtf8(title), FromUtf8(text),
                                              QMessageBox::Yes | QMessageBox::No);
    // Esc or a rejected box counts as No.
    return answer == QMessageBox::Yes ? kMsgBoxAnswerYes : kMsgBoxAnswerNo;
  }
  if (style == kMsgBoxErrorOk) {
    QMessageBox::critical(nullptr, FromUtf8(title), FromUtf8(text));
    return kMsgBoxAnswerOk;
  }
  // Every other style becomes a warning with OK.
  QMessageBox::warning(nullptr, FromUtf8(title), FromUtf8(text));
  return kMsgBoxAnswerOk;
}

std::string QtDialogs::InputBox(std::string_view prompt, std::string_view title) {
  bool ok = false;
  const QString text =
      QInputDialog::getText(nullptr, FromUtf8(title), FromUtf8(prompt), QLineEdit::Normal, {}, &ok);
  // Cancel and an accepted empty entry both give an empty string.
  return ok ? text.toStdString() : std::string();
}

double QtDialogs::TextWidthTwips(std::string_view text) {
  const QFontMetrics metrics(DialogFont());
  // Toolkit units become device pixels, then twips: 100 units at ratio 2 and 7.5 twips per pixel
  // are 1500.
  return metrics.horizontalAdvance(FromUtf8(text)) * DeviceRatio() *
         desktop_.Screen().twips_per_pixel_x;
}

}  // namespace quorvels::qt
