// Carries the program's manifest and prints how the system set the process up from it: the
// DPI awareness (so windows are not scaled: one picture pixel per device pixel) and the
// common controls the activation context gives.
#include <windows.h>

#include <cstdio>
#include <string>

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

// The file the common controls were loaded from: version 6 comes from the side-by-side
// store (a folder named after the assembly and its version), not from the system folder.
std::wstring CommonControlsFile() {
  HMODULE comctl32 = ::LoadLibraryW(L"comctl32.dll");
  if (!comctl32) return L"none";
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(comctl32, path, MAX_PATH);
  return path;
}

}  // namespace

int main() {
  std::printf("dpi-aware=%d\n", ::IsProcessDPIAware() ? 1 : 0);
  std::printf("dpi-awareness=%s\n", AwarenessName());
  std::printf("comctl32=%ls\n", CommonControlsFile().c_str());
  return 0;
}
