// A screenshot of one of KWin's outputs through its org.kde.KWin.ScreenShot2 interface on the
// session bus, written as a PNG file, for the end-to-end tests on KWin (which offers no
// screencopy protocol for grim):
//   kwin_screenshot OUTPUT FILE   OUTPUT as KWin names it ("Virtual-0"), at its device pixels
// KWin writes the raw pixels into a pipe and replies with their layout.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QVariantMap>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "platform/raster/image.h"
#include "platform/raster/png_file.h"

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "kwin_screenshot: %s\n", message.c_str());
  return 1;
}

// QImage's format numbers, as KWin reports them.
enum QImageFormat : uint32_t {
  kRgb32 = 4,
  kArgb32 = 5,
  kArgb32Premultiplied = 6,
  kRgbx8888 = 16,
  kRgba8888 = 17,
  kRgba8888Premultiplied = 18,
};

// The pixel at `p` as 0x00RRGGBB; an opaque screen needs no unpremultiplying.
bool ToPixel(uint32_t format, const uint8_t* p, quorvels::Pixel& out) {
  switch (format) {
    case kRgb32:
    case kArgb32:
    case kArgb32Premultiplied: {
      uint32_t value = 0;
      std::memcpy(&value, p, sizeof value);
      out = value & 0x00FFFFFFu;
      return true;
    }
    case kRgbx8888:
    case kRgba8888:
    case kRgba8888Premultiplied:
      out = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      return true;
    default:
      return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kwin_screenshot OUTPUT FILE\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return Fail("no session bus");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return Fail("cannot make a pipe");
  QDBusPendingCall pending = [&] {
    QDBusMessage call = QDBusMessage::createMethodCall("org.kde.KWin", "/org/kde/KWin/ScreenShot2",
                                                       "org.kde.KWin.ScreenShot2", "CaptureScreen");
    QVariantMap options;
    options.insert("native-resolution", true);
    call << QString::fromLocal8Bit(argv[1]) << options
         << QVariant::fromValue(QDBusUnixFileDescriptor(fds[1]));
    return bus.asyncCall(call, 30000);
  }();
  // The message held copies of the write end, gone with it; ours goes too, so the end of
  // KWin's writing is the end of the pipe.
  close(fds[1]);
  // The bus library may keep a copy of the write end, so the pipe need not end: the reply
  // says how many bytes come, and the pipe is read while the reply is awaited.
  std::vector<uint8_t> bytes;
  std::size_t expected = 0;
  bool replied = false;
  QVariantMap layout;
  uint8_t chunk[65536];
  for (int waited_ms = 0; !replied || bytes.size() < expected; waited_ms += 100) {
    if (waited_ms > 30000) return Fail("KWin sent no picture within 30 s");
    pollfd fd{fds[0], POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) {
      const ssize_t got = read(fds[0], chunk, sizeof chunk);
      if (got > 0) bytes.insert(bytes.end(), chunk, chunk + got);
      if (got == 0 && replied) break;
    }
    QCoreApplication::processEvents();
    if (!replied && pending.isFinished()) {
      QDBusPendingReply<QVariantMap> reply(pending);
      if (reply.isError()) return Fail(reply.error().message().toStdString());
      layout = reply.value();
      replied = true;
      expected = static_cast<std::size_t>(layout.value("stride").toUInt()) *
                 layout.value("height").toUInt();
    }
  }
  close(fds[0]);
  const uint32_t width = layout.value("width").toUInt();
  const uint32_t height = layout.value("height").toUInt();
  const uint32_t stride = layout.value("stride").toUInt();
  const uint32_t format = layout.value("format").toUInt();
  if (layout.value("type").toString() != "raw" || width == 0 || height == 0 || stride < width * 4 ||
      bytes.size() < static_cast<std::size_t>(stride) * height) {
    return Fail("KWin sent no picture of the expected layout");
  }
  quorvels::Image image(static_cast<int32_t>(width), static_cast<int32_t>(height));
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      if (!ToPixel(format, &bytes[static_cast<std::size_t>(y) * stride + x * 4],
                   image.at(static_cast<int32_t>(x), static_cast<int32_t>(y)))) {
        return Fail("KWin sent pixels of format " + std::to_string(format));
      }
    }
  }
  try {
    quorvels::WritePngFile(image, argv[2]);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return 0;
}
