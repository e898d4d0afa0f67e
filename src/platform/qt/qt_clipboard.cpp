#include "platform/qt/qt_clipboard.h"

#include <xcb/xcb.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <chrono>
#include <iostream>
#include <memory>
#include <string>

#include "platform/qt/clipboard_server_launch.h"
#include "platform/qt/xcb_reply.h"
#include "platform/raster/png_writer.h"

namespace quorvels::qt {
namespace {

constexpr std::chrono::milliseconds kServerStartTimeout{2000};

xcb_connection_t* XcbConnection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t SelectionOwner(xcb_connection_t* c, const char* selection) {
  const xcb_atom_t atom = InternAtom(c, selection);
  if (atom == XCB_ATOM_NONE) return XCB_NONE;
  XcbReply<xcb_get_selection_owner_reply_t> reply(
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr));
  return reply ? reply->owner : XCB_NONE;
}

// Whether the selection's owner is a window of this connection: window ids carry their
// client's resource base. Asked of the server itself, since Qt learns of a take-over only when
// it next handles its events.
bool OwnedByUs(xcb_connection_t* c, const char* selection) {
  const xcb_window_t owner = SelectionOwner(c, selection);
  const xcb_setup_t* setup = xcb_get_setup(c);
  return owner != XCB_NONE &&
         (owner & ~setup->resource_id_mask) == (setup->resource_id_base & ~setup->resource_id_mask);
}

QImage ToQImage(const Image& image) {
  QImage out(image.width(), image.height(), QImage::Format_RGB32);
  for (int32_t y = 0; y < image.height(); ++y) {
    const Pixel* from = image.Row(y);
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    // RGB32 wants the unused byte at 0xFF.
    for (int32_t x = 0; x < image.width(); ++x) to[x] = 0xFF000000u | from[x];
  }
  return out;
}

}  // namespace

bool QtClipboard::HasBitmap() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  if (!data) return false;
  if (data->hasImage()) return true;
  for (const QString& format : data->formats()) {
    if (format.startsWith(QLatin1String("image/"))) return true;
  }
  return false;
}

void QtClipboard::Empty() {
  copied_png_.clear();
  // Only our own selection is given up. Another owner's is left alone: making nobody the owner
  // would stamp the selection with the server's current time, later than the event time Qt
  // uses for its next claim, so the copy that follows could not take the clipboard. That claim
  // itself tells the old owner to let go (our background holder then exits).
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (clipboard->ownsClipboard()) clipboard->clear(QClipboard::Clipboard);
}

void QtClipboard::SetImage(const Image& image) {
  if (image.width() <= 0 || image.height() <= 0) return;
  QGuiApplication::clipboard()->setImage(ToQImage(image), QClipboard::Clipboard);
  try {
    copied_png_ = EncodePng(image, PngCompression::kFast);
  } catch (const PngError& e) {
    copied_png_.clear();
    std::cerr << "quorvels: the copied picture will not be kept after exit: " << e.what() << "\n";
  }
}

void QtClipboard::HandOffAtExit() {
  if (copied_png_.empty()) return;
  xcb_connection_t* c = XcbConnection();
  if (!c || !OwnedByUs(c, "CLIPBOARD")) return;
  // Qt's X11 platform asks a running clipboard manager to save our targets as it shuts down.
  if (SelectionOwner(c, "CLIPBOARD_MANAGER") != XCB_NONE) return;
  std::string error;
  if (!LaunchClipboardServer(copied_png_, kServerStartTimeout, &error)) {
    std::cerr << "quorvels: the copied picture is not kept after exit: " << error << "\n";
  }
  copied_png_.clear();
}

}  // namespace quorvels::qt
