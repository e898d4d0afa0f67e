#pragma once
// The native controls that show a window's control models. A mirror keeps one control window
// in step with one model, through the model's observer, and turns the control's notifications
// and keys into calls on the model. It goes quiet as soon as either end is gone: the model
// (its window object released) or the control window (destroyed with its form).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control.h"
#include "platform/ui/label.h"
#include "platform/ui/vscroll_bar.h"
#include "platform/win32/win_api.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {

class FormControls;

class ControlMirror {
 public:
  enum class Kind { kLabel, kScrollBar, kList, kButton };

  virtual ~ControlMirror();
  ControlMirror(const ControlMirror&) = delete;
  ControlMirror& operator=(const ControlMirror&) = delete;

  Kind kind() const { return kind_; }
  HWND window() const { return window_; }
  // The model while both ends are alive, else null.
  Control* Model() const;
  // From now on neither end hears of the other.
  void Detach();
  // Takes part in the Tab order: an enabled, shown control that is not a label.
  bool TakesFocus() const;
  // The letter after "&" in the caption, upper-cased; 0 when there is none.
  virtual wchar_t AccessKey() const { return 0; }

  // Notifications the form's window procedure hands on; true when handled.
  virtual bool Command(UINT /*code*/) { return false; }
  virtual bool VScroll(UINT /*code*/) { return false; }
  // The brush for WM_CTLCOLORSTATIC, after setting the context's colours; null if not ours.
  virtual HBRUSH StaticColors(HDC /*dc*/) { return nullptr; }

 protected:
  ControlMirror(FormControls& host, Control& control, Kind kind);

  FormControls& host() const { return host_; }
  // Makes the control window (a child of the form), starts watching it and the model, and
  // shows the model's present state; the derived mirror calls it once it is whole.
  void Start(const wchar_t* window_class, DWORD style);
  // Runs input on the model as the window's own input runs, then shows the model again,
  // since a handler may have refused or changed what the user did.
  void Input(const std::function<void()>& handler);
  // The model's place (twips, converted with the screen's twips per pixel), at least
  // min_width pixels wide (a caption's whole line), plus extra pixels of height (a drop-down
  // list's open part), and its enabled state.
  void ShowPlacement(const Control& control, int32_t extra_height = 0, int32_t min_width = 0);
  void SetStyleBits(DWORD mask, DWORD bits);
  void SetText(const std::string& text);
  // Copies the model's state onto the control.
  virtual void Show() = 0;
  // Which keys the control handles itself; the rest go to the form's keyboard.
  virtual bool NativeKey(WPARAM /*key*/) const { return false; }
  virtual bool NativeChar(WPARAM /*ch*/) const { return false; }

 private:
  struct Link {
    ControlMirror* mirror = nullptr;
  };
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT Subclassed(UINT message, WPARAM wparam, LPARAM lparam);
  void Unhook();
  void ShowIfAlive();

  FormControls& host_;
  Control* control_;
  Kind kind_;
  HWND window_ = nullptr;
  WNDPROC original_ = nullptr;
  // Held by the model's observer only: it expires with the model.
  std::weak_ptr<Link> link_;
};

class LabelMirror final : public ControlMirror {
 public:
  LabelMirror(FormControls& host, Label& label);
  wchar_t AccessKey() const override;
  bool Command(UINT code) override;
  HBRUSH StaticColors(HDC dc) override;

 protected:
  void Show() override;

 private:
  OwnedBrush brush_;
  ColorRef brush_color_ = -1;
};

class ScrollBarMirror final : public ControlMirror {
 public:
  ScrollBarMirror(FormControls& host, VScrollBar& bar);
  bool VScroll(UINT code) override;

 protected:
  void Show() override;
};

class ListMirror final : public ControlMirror {
 public:
  ListMirror(FormControls& host, ComboBox& list);
  bool Command(UINT code) override;

 protected:
  void Show() override;
  bool NativeKey(WPARAM key) const override;
  bool NativeChar(WPARAM ch) const override;

 private:
  bool Dropped() const;
  std::vector<std::string> shown_;  // the entries on the control, to renew only what changed
};

class ButtonMirror final : public ControlMirror {
 public:
  ButtonMirror(FormControls& host, CommandButton& button);
  wchar_t AccessKey() const override;
  bool Command(UINT code) override;
  // The button's access key: a click, as the mouse gives it.
  void Press();

 protected:
  void Show() override;
  bool NativeKey(WPARAM key) const override { return key == VK_SPACE; }
  bool NativeChar(WPARAM ch) const override { return ch == L' '; }
};

// A letter in upper case, as the system maps it.
wchar_t UpperCase(wchar_t letter);

// The letter after "&" in a caption ("&&" is a plain ampersand), upper-cased; 0 for none.
wchar_t AccessKeyOf(const std::string& caption);

}  // namespace quorvels::win32
