#include "platform/win32/form_controls.h"

#include <algorithm>

#include "platform/ui/handler_guard.h"
#include "platform/ui/key_stroke.h"
#include "platform/win32/key_state.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {

FormControls::FormControls(HWND form, InputSink* sink, HFONT font)
    : form_(form), sink_(sink), font_(font) {
  const WindowDc screen(nullptr);
  if (screen.get() != nullptr) {
    const Selected selected(screen.get(), font_);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(screen.get(), &metrics)) line_height_ = metrics.tmHeight;
  }
}

FormControls::~FormControls() { Detach(); }

int FormControls::CaptionWidth(const std::wstring& caption) const {
  const WindowDc screen(nullptr);
  if (screen.get() == nullptr) return 0;
  const Selected selected(screen.get(), font_);
  RECT extent{};
  DrawTextW(screen.get(), caption.c_str(), static_cast<int>(caption.size()), &extent,
            DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
  return static_cast<int>(extent.right - extent.left);
}

void FormControls::Detach() {
  detached_ = true;
  for (const auto& mirror : mirrors_) mirror->Detach();
}

void FormControls::Adopt(std::unique_ptr<ControlMirror> mirror, const Control& control) {
  by_control_[&control] = mirror.get();
  mirrors_.push_back(std::move(mirror));
}

void FormControls::AddLabel(Label& label, Control* leads_to) {
  if (Form() == nullptr) return;
  auto mirror = std::make_unique<LabelMirror>(*this, label);
  if (leads_to != nullptr) leads_.emplace_back(mirror.get(), leads_to);
  Adopt(std::move(mirror), label);
}

void FormControls::AddScrollBar(VScrollBar& bar) {
  if (Form() == nullptr) return;
  Adopt(std::make_unique<ScrollBarMirror>(*this, bar), bar);
}

void FormControls::AddList(ComboBox& list) {
  if (Form() == nullptr) return;
  Adopt(std::make_unique<ListMirror>(*this, list), list);
}

void FormControls::AddButton(CommandButton& button) {
  if (Form() == nullptr) return;
  Adopt(std::make_unique<ButtonMirror>(*this, button), button);
}

ControlMirror* FormControls::Find(HWND child) const {
  if (child == nullptr) return nullptr;
  for (const auto& mirror : mirrors_) {
    if (mirror->window() == child) return mirror.get();
  }
  return nullptr;
}

bool FormControls::OnCommand(HWND child, UINT code) {
  ControlMirror* mirror = Find(child);
  return mirror != nullptr && mirror->Command(code);
}

bool FormControls::OnVScroll(HWND child, UINT code) {
  ControlMirror* mirror = Find(child);
  return mirror != nullptr && mirror->VScroll(code);
}

HBRUSH FormControls::OnStaticColors(HWND child, HDC dc) {
  ControlMirror* mirror = Find(child);
  return mirror == nullptr ? nullptr : mirror->StaticColors(dc);
}

bool FormControls::OnAccessKey(WPARAM key) {
  if (Form() == nullptr) return false;
  const wchar_t wanted = UpperCase(static_cast<wchar_t>(key));
  for (const auto& mirror : mirrors_) {
    if (mirror->Model() == nullptr || mirror->AccessKey() != wanted) continue;
    if (mirror->kind() == ControlMirror::Kind::kButton) {
      if (!mirror->TakesFocus()) continue;
      static_cast<ButtonMirror&>(*mirror).Press();
      return true;
    }
    if (mirror->kind() == ControlMirror::Kind::kLabel) {
      const auto lead = std::find_if(leads_.begin(), leads_.end(),
                                     [&](const auto& l) { return l.first == mirror.get(); });
      if (lead == leads_.end()) continue;
      const auto target = by_control_.find(lead->second);
      if (target == by_control_.end() || !target->second->TakesFocus()) continue;
      SetFocus(target->second->window());
      return true;
    }
  }
  return false;
}

void FormControls::Focused(const ControlMirror& mirror) {
  Control* control = mirror.Model();
  KeyboardFocus* keyboard = detached_ ? nullptr : keyboard_;
  if (control == nullptr || keyboard == nullptr) return;
  Input([control, keyboard] { keyboard->SetFocus(*control); });
}

void FormControls::KeyDown(WPARAM key) {
  if (Form() == nullptr || sink_ == nullptr) return;
  const auto code = static_cast<int16_t>(key);
  const int16_t shift = ShiftState();
  InputSink* sink = sink_;
  Input([sink, code, shift] { sink->DispatchKeyDown(code, shift); });
}

void FormControls::KeyPress(WPARAM ch) {
  if (Form() == nullptr || sink_ == nullptr || !ReachesKeyPress(static_cast<uint32_t>(ch))) return;
  const auto ascii = static_cast<int16_t>(ch);
  InputSink* sink = sink_;
  Input([sink, ascii] { sink->DispatchKeyPress(ascii); });
}

void FormControls::MoveFocus(const ControlMirror& from, bool backwards) {
  if (Form() == nullptr) return;
  std::vector<ControlMirror*> order;
  for (const auto& mirror : mirrors_) {
    if (mirror->TakesFocus() || mirror.get() == &from) order.push_back(mirror.get());
  }
  const auto at = std::find(order.begin(), order.end(), &from);
  if (order.size() < 2 || at == order.end()) return;
  const auto index = static_cast<std::size_t>(at - order.begin());
  const std::size_t next =
      backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
  SetFocus(order.at(next)->window());
}

void FormControls::OnFormFocus() {
  if (Form() == nullptr) return;
  if (keyboard_ != nullptr && keyboard_->Focused() != nullptr) {
    const auto it = by_control_.find(keyboard_->Focused());
    if (it != by_control_.end() && it->second->TakesFocus()) {
      SetFocus(it->second->window());
      return;
    }
  }
  for (const auto& mirror : mirrors_) {
    if (mirror->TakesFocus()) {
      SetFocus(mirror->window());
      return;
    }
  }
}

void FormControls::Input(const std::function<void()>& handler) {
  RunGuarded(handler);
  FollowFocus();
}

void FormControls::FollowFocus() {
  if (Form() == nullptr || keyboard_ == nullptr || keyboard_->Focused() == nullptr) return;
  const auto it = by_control_.find(keyboard_->Focused());
  if (it == by_control_.end() || !it->second->TakesFocus()) return;
  // Only while the form is the active window: a handler may have opened another one.
  if (GetActiveWindow() != form_) return;
  if (GetFocus() != it->second->window()) SetFocus(it->second->window());
}

}  // namespace quorvels::win32
