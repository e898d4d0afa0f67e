// Carries the program's manifest and prints how the system set the process up from it: the
// DPI awareness (so windows are not scaled: one picture pixel per device pixel) and the
// common-controls version the activation context gives.
#include <windows.h>
#include <shlwapi.h>

#include <cstdio>

namespace {

// A routine bound by name; null when the DLL does not export it.
template <typename Function>
Function Bind(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

const char* AwarenessName() {
  using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using GetAwareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  // Bound by name: systems before Windows 10 do not have them.
  auto get_context = Bind<GetContext>(user32, "GetThreadDpiAwarenessContext");
  auto get_awareness = Bind<GetAwareness>(user32, "GetAwarenessFromDpiAwarenessContext");
  if (!get_context || !get_awareness) return "unknown";
  switch (get_awareness(get_context())) {
    case DPI_AWARENESS_UNAWARE:
      return "unaware";
    case DPI_AWARENESS_SYSTEM_AWARE:
      return "system";
    case DPI_AWARENESS_PER_MONITOR_AWARE:
      return "per-monitor";
    default:
      return "invalid";
  }
}

int CommonControlsMajorVersion() {
  HMODULE comctl32 = ::GetModuleHandleW(L"comctl32.dll");
  if (!comctl32) comctl32 = ::LoadLibraryW(L"comctl32.dll");
  using DllGetVersionFunction = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
  auto get_version = Bind<DllGetVersionFunction>(comctl32, "DllGetVersion");
  if (!get_version) return 0;
  DLLVERSIONINFO info{};
  info.cbSize = sizeof(info);
  return SUCCEEDED(get_version(&info)) ? static_cast<int>(info.dwMajorVersion) : 0;
}

}  // namespace

int main() {
  std::printf("dpi-aware=%d\n", ::IsProcessDPIAware() ? 1 : 0);
  std::printf("dpi-awareness=%s\n", AwarenessName());
  std::printf("comctl32=%d\n", CommonControlsMajorVersion());
  return 0;
}
