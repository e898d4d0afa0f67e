#include "saver/quorvels_svr.h"

#include <array>
#include <optional>
#include <ostream>

#include "base/numbers.h"
#include "platform/ui/desktop.h"
#include "render/random_back_color.h"
#include "render/run_pattern.h"

namespace quorvels {
namespace {

constexpr int16_t kMouseMoveLimit = 3;
constexpr int32_t kKeyWindowMs = 500;
constexpr int16_t kCopyKey = 75;  // the virtual-key code of K
constexpr int16_t kCtrlAlone = kCtrlMask;
constexpr const char* kDesktopKey = "Control Panel\\Desktop";
constexpr const char* kUsePasswordValue = "ScreenSaveUsePassword";
constexpr std::size_t kUsePasswordBufferSize = 4;

}  // namespace

quorvelsSvr::quorvelsSvr(App& app)
    : Form(app.platform, app.forms, WindowStyle::kBorderless, ScaleMode::kPixels), app_(app) {}

void quorvelsSvr::OnLoad() {
  Desktop& desktop = app_.platform.desktop;
  SetCaption(kSaverCaption);
  screen_saver_off_ = SystemChange(
      [&desktop] { desktop.SystemParametersInfo(SystemParameter::kSetScreenSaveActive, 0); },
      [&desktop] { desktop.SystemParametersInfo(SystemParameter::kSetScreenSaveActive, 1); });
  PlatformId = desktop.PlatformId();
  UsePassword = ReadUsePassword();
  if (PasswordGateActs()) {
    saver_running_ = SystemChange(
        [&desktop] { desktop.SystemParametersInfo(SystemParameter::kSetScreenSaverRunning, 1); },
        [&desktop] { desktop.SystemParametersInfo(SystemParameter::kSetScreenSaverRunning, 0); });
  }
  MouseMoves = 0;
  CoverScreen();
  // Shown again without pumping events when undone on an unplanned way out: nothing of the
  // saver may run then.
  cursor_hidden_ = SystemChange([this] { HideCursor(); }, [this] { ShowCursorUntilShown(false); });
  app_.platform.events.ProcessPending();
  desktop.SetTopmost(hwnd());
  // Not reseeded here: the renderer reseeds as it starts.
  SetBackColor(RandomBackColor(app_.platform.random));
  Show();
}

void quorvelsSvr::CoverScreen() {
  const ScreenInfo screen = app_.platform.desktop.Screen();
  Move(0, 0, screen.width_px * screen.twips_per_pixel_x,
       screen.height_px * screen.twips_per_pixel_y);
}

void quorvelsSvr::OnDisplayChange() { CoverScreen(); }

bool quorvelsSvr::ReadUsePassword() {
  const RegistryRead read = app_.platform.desktop.ReadUserRegistryValue(
      kDesktopKey, kUsePasswordValue, kUsePasswordBufferSize);
  if (read.result != 0) {
    return false;
  }
  // The value lands in a zeroed 32-bit buffer whatever its type, so the text "1" (the digit
  // and its terminating zero) is not the integer 1.
  std::array<uint8_t, kUsePasswordBufferSize> buffer{};
  for (std::size_t i = 0; i < read.bytes.size() && i < buffer.size(); ++i) {
    buffer.at(i) = read.bytes.at(i);
  }
  uint32_t value = 0;  // little-endian
  for (std::size_t i = 0; i < buffer.size(); ++i) {
    value |= uint32_t{buffer.at(i)} << (8 * i);
  }
  return value == 1;
}

void quorvelsSvr::OnActivate() {
  if (renderer_started_) {
    return;
  }
  renderer_started_ = true;
  RunPattern(RenderContextOf(app_), *this);
}

void quorvelsSvr::OnMouseDown(int16_t, int16_t, float, float) { Unload(); }

void quorvelsSvr::OnMouseMove(int16_t, int16_t, float, float) {
  MouseMoves = static_cast<int16_t>(MouseMoves + 1);
  if (MouseMoves > kMouseMoveLimit) {
    Unload();
  }
}

void quorvelsSvr::OnKeyDown(int16_t key_code, int16_t shift) {
  const int32_t now = app_.platform.clock.TickCount();
  // A key window lasts from the key-down that began it; later keys do not extend it.
  if (TickDiff(now, LastKeyTick) > kKeyWindowMs) {
    LastKeyTick = now;
    CtrlDown = false;
  }
  if (CtrlDown) {
    if (key_code == kCopyKey) {
      CopyPicture();
      CtrlDown = false;
    } else {
      Unload();
    }
    return;
  }
  // Only the arming key's modifiers count: once armed, K copies even with Ctrl released.
  if (shift == kCtrlAlone) {
    CtrlDown = true;
  } else {
    Unload();
  }
}

void quorvelsSvr::CopyPicture() {
  Desktop& desktop = app_.platform.desktop;
  if (desktop.ClipboardHasBitmap()) {
    desktop.EmptyClipboard();
  }
  desktop.SetClipboardImage(hdc());
}

void quorvelsSvr::HideCursor() {
  int32_t count = 0;
  do {
    app_.platform.events.ProcessPending();
    count = app_.platform.desktop.ShowCursor(false);
  } while (count >= 0);
}

void quorvelsSvr::ShowCursorUntilShown(bool pump) {
  int32_t count = 0;
  do {
    if (pump) {
      app_.platform.events.ProcessPending();
    }
    count = app_.platform.desktop.ShowCursor(true);
  } while (count <= 0);
}

void quorvelsSvr::OnQueryUnload(bool& cancel) {
  if (!PasswordGateActs()) {
    return;
  }
  // The password dialog needs the cursor; no events run until it has been asked.
  ShowCursorUntilShown(/*pump=*/false);
  const std::optional<int32_t> answer = app_.platform.desktop.VerifyScreenSavePwd(hwnd());
  if (!answer) {
    // Without the provider the password cannot be checked. Keeping the screen locked would
    // lock the user out for good, so the close goes ahead, but not silently.
    *app_.err << "quorvels: screen-saver password protection is on, but the password "
                 "provider (VerifyScreenSavePwd) is missing; closing without a password check"
              << std::endl;
    app_.platform.events.ProcessPending();
    return;
  }
  // Only the low 16 bits of the result count.
  if ((static_cast<uint32_t>(*answer) & 0xFFFFu) != 0) {
    app_.platform.events.ProcessPending();
    return;
  }
  HideCursor();
  MouseMoves = 0;
  cancel = true;
}

void quorvelsSvr::OnUnload() {
  screen_saver_off_.Undo();
  saver_running_.Undo();
  // At unload the cursor comes back with events pumped between the calls.
  cursor_hidden_.Forget();
  ShowCursorUntilShown(/*pump=*/true);
}

}  // namespace quorvels
