#include "platform/win32/win_dialogs.h"

#include "platform/ui/handler_guard.h"
#include "platform/win32/input_box.h"
#include "platform/win32/screen_info.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {

int32_t WinDialogs::MessageBox(std::string_view text, std::string_view title, int32_t style) {
  // The box's style numbers (buttons and icon) are the system's own.
  const int answer = MessageBoxW(GetActiveWindow(), Widen(text).c_str(), Widen(title).c_str(),
                                 static_cast<UINT>(style));
  // A handler that failed in the box's own message loop fails here, in our frames.
  RethrowKeptError();
  return answer;
}

std::string WinDialogs::InputBox(std::string_view prompt, std::string_view title) {
  const std::optional<std::string> answer = RunInputBox(GetActiveWindow(), prompt, title);
  RethrowKeptError();
  return answer.value_or(std::string());
}

double WinDialogs::TextWidthTwips(std::string_view text) {
  const WindowDc screen(nullptr);
  if (screen.get() == nullptr) return 0;
  const Selected selected(screen.get(), font_);
  const std::wstring wide = Widen(text);
  SIZE size{};
  GetTextExtentPoint32W(screen.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
  return size.cx * PrimaryScreen().twips_per_pixel_x;
}

}  // namespace quorvels::win32
