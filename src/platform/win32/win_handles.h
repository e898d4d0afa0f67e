#pragma once
// Small owners for the system's handles: each frees its handle the one right way, on every
// path, and cannot be copied.
#include <utility>

#include "platform/win32/win_api.h"

namespace quorvels::win32 {

template <typename Handle, typename Traits>
class Owned {
 public:
  Owned() = default;
  explicit Owned(Handle handle) : handle_(handle) {}
  ~Owned() { Reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Owned(Owned&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, Handle{});
    }
    return *this;
  }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != Handle{}; }
  // Gives the handle up without freeing it (the system took it over).
  Handle release() { return std::exchange(handle_, Handle{}); }
  void Reset(Handle handle = Handle{}) {
    if (handle_ != Handle{}) Traits::Free(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_{};
};

struct GdiObjectTraits {
  static void Free(HGDIOBJ object) { DeleteObject(object); }
};
struct MemoryDcTraits {
  static void Free(HDC dc) { DeleteDC(dc); }
};
struct ModuleTraits {
  static void Free(HMODULE module) { FreeLibrary(module); }
};
struct KeyTraits {
  static void Free(HKEY key) { RegCloseKey(key); }
};
struct WindowTraits {
  static void Free(HWND window) { DestroyWindow(window); }
};

using OwnedBitmap = Owned<HBITMAP, GdiObjectTraits>;
using OwnedBrush = Owned<HBRUSH, GdiObjectTraits>;
using OwnedFont = Owned<HFONT, GdiObjectTraits>;
using OwnedMemoryDc = Owned<HDC, MemoryDcTraits>;
using OwnedModule = Owned<HMODULE, ModuleTraits>;
using OwnedKey = Owned<HKEY, KeyTraits>;
using OwnedWindow = Owned<HWND, WindowTraits>;

// A window's (or the screen's, for null) drawing context, released with the window.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  // GetDCEx's flags (DCX_...).
  WindowDc(HWND window, DWORD flags) : window_(window), dc_(GetDCEx(window, nullptr, flags)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a context for a scope; the previous one is selected back.
class Selected {
 public:
  Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~Selected() {
    if (previous_ != nullptr && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// An open clipboard, closed at the end of the scope.
class OpenedClipboard {
 public:
  explicit OpenedClipboard(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenedClipboard() {
    if (open_) CloseClipboard();
  }
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  bool ok() const { return open_; }

 private:
  bool open_;
};

}  // namespace quorvels::win32
