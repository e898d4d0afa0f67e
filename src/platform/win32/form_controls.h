#pragma once
// The controls of one window as native controls: the window's control host, made on the
// first announcement and kept with the window's record, so that it goes with the window (and
// never inside one of the controls' own messages). The window procedure hands the controls'
// notifications here.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/control_host.h"
#include "platform/ui/window_system.h"
#include "platform/win32/control_mirror.h"
#include "platform/win32/form_accessible.h"
#include "platform/win32/win_api.h"

namespace quorvels::win32 {

class FormControls : public ControlHost {
 public:
  FormControls(HWND form, InputSink* sink, HFONT font);
  ~FormControls() override;
  FormControls(const FormControls&) = delete;
  FormControls& operator=(const FormControls&) = delete;

  void SetKeyboard(KeyboardFocus& keyboard) override { keyboard_ = &keyboard; }
  void AddLabel(Label& label, Control* leads_to) override;
  void AddScrollBar(VScrollBar& bar) override;
  void AddList(ComboBox& list) override;
  void AddButton(CommandButton& button) override;

  // From the form's window procedure; true (or a brush) when it was one of ours.
  bool OnCommand(HWND child, UINT code);
  bool OnVScroll(HWND child, UINT code);
  HBRUSH OnStaticColors(HWND child, HDC dc);
  // Alt and a letter: a button with that access key is pressed; a label's moves the focus to
  // the control it leads to.
  bool OnAccessKey(WPARAM key);
  // The form took the focus: it goes on to the control the model's keyboard has, or the first.
  void OnFormFocus();

  // The models are about to go: every mirror goes quiet, later announcements are ignored.
  void Detach();

  // WM_GETOBJECT: the form's client for assistive tools (FormAccessible); 0 for what the
  // system describes itself (the frame, the controls' own windows).
  LRESULT OnGetObject(WPARAM flags, LPARAM object_id);
  // For FormAccessible: the controls in Tab order, each group before its first member, then
  // the texts, then the form's other child windows (a picture); the object of a group (null:
  // the client), one reference for the caller; pressing item i (a button), setting its value
  // (a bar's number).
  std::vector<AccessibleItem> AccessibleItems() const;
  HRESULT AccessibleObject(const ControlGroup* group, IDispatch** object);
  bool AccessibleAction(long index);
  bool AccessibleSetValue(long index, const std::wstring& text);

  // For the mirrors.
  HWND Form() const { return detached_ ? nullptr : form_; }
  HFONT Font() const { return font_; }
  int LineHeight() const { return line_height_; }
  // The width in pixels of one line of a caption in the controls' font, its "&" marks read as
  // the controls read them.
  int CaptionWidth(const std::wstring& caption) const;
  UINT NextId() { return next_id_++; }
  // A control window took the focus: the model's keyboard follows.
  void Focused(const ControlMirror& mirror);
  // Keys the control leaves to the form: Enter, Esc, a scroll bar's keys and digits.
  void KeyDown(WPARAM key);
  void KeyPress(WPARAM ch);
  void MoveFocus(const ControlMirror& from, bool backwards);
  // Runs a model handler (guarded, as window input runs), then lets the focus follow the
  // model's, which a handler (a label's click) may have moved.
  void Input(const std::function<void()>& handler);
  void FollowFocus();

 private:
  void Adopt(std::unique_ptr<ControlMirror> mirror, const Control& control);
  ControlMirror* Find(HWND child) const;
  // Each item with the mirror it describes (null for a window that is no mirror's).
  std::vector<std::pair<AccessibleItem, ControlMirror*>> Describe() const;
  const LabelMirror* LabelLeadingTo(const Control& control) const;

  HWND form_;
  InputSink* sink_;
  HFONT font_;
  int line_height_ = 13;
  UINT next_id_ = 100;
  KeyboardFocus* keyboard_ = nullptr;
  bool detached_ = false;
  std::vector<std::unique_ptr<ControlMirror>> mirrors_;  // in the order announced: Tab order
  std::map<const Control*, ControlMirror*> by_control_;
  // Labels whose access key leads to another control.
  std::vector<std::pair<const LabelMirror*, const Control*>> leads_;
  // The client (null) and its groups, handed out to assistive tools once asked for, with this
  // thread's COM apartment; each held (one reference) until the controls go.
  std::map<const ControlGroup*, FormAccessible*> accessible_;
  bool com_started_ = false;
};

}  // namespace quorvels::win32
