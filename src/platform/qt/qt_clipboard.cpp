#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace quorvels::qt {

bool QtClipboard::HasBitmap() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data != nullptr && data->hasImage();
}

void QtClipboard::Empty() { QGuiApplication::clipboard()->clear(); }

void QtClipboard::SetImage(const Image& image) {
  if (image.width() == 0 || image.height() == 0) return;
  const QImage view(reinterpret_cast<const uchar*>(image.Row(0)), image.width(), image.height(),
                    image.width() * 4, QImage::Format_RGB32);
  QGuiApplication::clipboard()->setImage(view.copy());
}

// Minimal: the selection lives as long as the process.
void QtClipboard::HandOffAtExit() {}

}  // namespace quorvels::qt
