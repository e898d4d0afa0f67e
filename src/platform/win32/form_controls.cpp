/*
 * Keeps a native mirror for each announced control and carries events between these windows and
 * the models. Window messages find their mirror by handle or access key; keys and focus changes
 * reach the model through Input, which then moves the native focus to where the model's went. For
 * assistive tools, Describe builds a fresh list of items, whose positions are the indexes
 * AccessibleAction and AccessibleSetValue take. After Detach, Form() returns null, which is how
 * many methods know to leave the models alone.
 */
#include "platform/win32/form_controls.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include "platform/ui/control_group.h"
#include "platform/ui/handler_guard.h"
#include "platform/ui/key_stroke.h"
#include "platform/win32/key_state.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win_handles.h"

namespace quorvels::win32 {
namespace {

// A caption as read aloud: its access-key marks gone, without the blanks around a frame's
// heading and a caption's closing colon.
std::wstring PlainCaption(const std::string& caption) {
  // "&Speed: " becomes "Speed" and "A && B" becomes "A & B": a mark is skipped and the character
  // after it kept. A lone "&" at the very end has nothing after it and stays.
  std::wstring plain;
  const std::wstring wide = Widen(caption);
  for (std::size_t i = 0; i < wide.size(); ++i) {
    if (wide.at(i) == L'&' && i + 1 < wide.size()) ++i;
    plain.push_back(wide.at(i));
  }
  while (!plain.empty() && (plain.back() == L' ' || plain.back() == L':')) plain.pop_back();
  const std::size_t first = plain.find_first_not_of(L' ');
  return first == std::wstring::npos ? std::wstring() : plain.substr(first);
}

std::wstring Shortcut(wchar_t key) {
  return key == 0 ? std::wstring() : L"Alt+" + std::wstring(1, key);
}

}  // namespace

FormControls::FormControls(HWND form, InputSink* sink, HFONT font)
    : form_(form), sink_(sink), font_(font) {
  const WindowDc screen(nullptr);
  if (screen.get() != nullptr) {
    const Selected selected(screen.get(), font_);
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(screen.get(), &metrics)) line_height_ = metrics.tmHeight;
  }
}

FormControls::~FormControls() {
  // The order matters: the mirrors go quiet, then each tool object loses its way back here before
  // our reference is given up, and COM is closed last because Disconnect still needs it.
  Detach();
  for (const auto& [group, object] : accessible_) {
    object->Disconnect();
    object->Release();
  }
  if (com_started_) CoUninitialize();
}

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
  // Set before the mirrors are told, so Form() is already null for them. The destructor calls this
  // again, so a mirror's Detach has to bear a second call.
  detached_ = true;
  for (const auto& mirror : mirrors_) mirror->Detach();
}

LRESULT FormControls::OnGetObject(WPARAM flags, LPARAM object_id) {
  if (static_cast<LONG>(object_id) != OBJID_CLIENT || Form() == nullptr) return 0;
  if (!com_started_) {
    // S_FALSE, for a thread already in this kind of apartment, counts as success and needs its
    // CoUninitialize as well.
    const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(started)) return 0;
    com_started_ = true;
  }
  IDispatch* client = nullptr;
  if (FAILED(AccessibleObject(nullptr, &client))) return 0;
  const LRESULT result = LresultFromObject(__uuidof(IAccessible), flags, client);
  client->Release();
  return result;
}

HRESULT FormControls::AccessibleObject(const ControlGroup* group, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  if (Form() == nullptr || !com_started_) return CO_E_OBJNOTCONNECTED;
  // The object owns itself (COM's reference count); this holds one reference.
  FormAccessible*& held = accessible_[group];
  // The lookup above puts in a null entry on the first request, and held refers to it, so the new
  // object lands in the map. Its starting count of 1 is the map's share.
  if (held == nullptr) {
    held = new FormAccessible(*this, form_, group);  // NOLINT(cppcoreguidelines-owning-memory)
  }
  held->AddRef();
  *object = held;
  return S_OK;
}

const LabelMirror* FormControls::LabelLeadingTo(const Control& control) const {
  const auto lead = std::find_if(leads_.begin(), leads_.end(),
                                 [&](const auto& l) { return l.second == &control; });
  return lead == leads_.end() ? nullptr : lead->first;
}

// With a button, a slider in group G and a label outside it, the result is button, G, slider,
// label. The child ids and indexes in FormAccessible rest on this order.
std::vector<std::pair<AccessibleItem, ControlMirror*>> FormControls::Describe() const {
  std::vector<std::pair<AccessibleItem, ControlMirror*>> items;
  if (Form() == nullptr) return items;
  // A group comes before its first member, inside the groups around it.
  std::vector<const ControlGroup*> entered;
  const std::function<void(const ControlGroup*)> enter = [&](const ControlGroup* group) {
    if (group == nullptr || std::find(entered.begin(), entered.end(), group) != entered.end()) {
      return;
    }
    enter(group->Group());
    entered.push_back(group);
    AccessibleItem item;
    item.role = ROLE_SYSTEM_GROUPING;
    item.name = group->AccessibleName().empty() ? PlainCaption(group->Caption())
                                                : Widen(group->AccessibleName());
    item.parent = group->Group();
    item.group = group;
    items.emplace_back(std::move(item), nullptr);
  };
  // The controls in Tab order, then the texts, as a reader goes through the form.
  for (const bool texts : {false, true}) {
    for (const auto& mirror : mirrors_) {
      Control* model = mirror->Model();
      if (model == nullptr || (mirror->kind() == ControlMirror::Kind::kLabel) != texts) continue;
      AccessibleItem item;
      item.window = mirror->window();
      item.parent = model->Group();
      const LabelMirror* label = LabelLeadingTo(*model);
      const auto* label_model =
          label == nullptr ? nullptr : static_cast<const Label*>(label->Model());
      // Lists and bars get their name and access key from the label leading to them; buttons and
      // labels overwrite the name below.
      if (label_model != nullptr) {
        item.name = PlainCaption(label_model->Caption());
        item.shortcut = Shortcut(label->AccessKey());
      }
      switch (mirror->kind()) {
        case ControlMirror::Kind::kLabel:
          item.role = ROLE_SYSTEM_STATICTEXT;
          item.name = PlainCaption(static_cast<const Label*>(model)->Caption());
          // This continue ends the mirror's turn, not just the switch, so a blank label adds no
          // item and does not bring in its group either.
          if (item.name.empty()) continue;
          break;
        case ControlMirror::Kind::kButton:
          item.role = ROLE_SYSTEM_PUSHBUTTON;
          item.name = PlainCaption(static_cast<const CommandButton*>(model)->Caption());
          item.shortcut = Shortcut(mirror->AccessKey());
          break;
        case ControlMirror::Kind::kList:
          item.role = ROLE_SYSTEM_COMBOBOX;
          item.value = Widen(static_cast<const ComboBox*>(model)->Text());
          break;
        case ControlMirror::Kind::kScrollBar: {
          // The number the bar sets, and the ends its range box shows (a bound bar's own
          // ends are wider until its partner moves).
          const auto* bar = static_cast<const VScrollBar*>(model);
          item.role = ROLE_SYSTEM_SLIDER;
          item.value = std::to_wstring(bar->Value());
          item.description = L"from " + std::to_wstring(bar->ShownLower()) + L" to " +
                             std::to_wstring(bar->ShownUpper());
          break;
        }
      }
      // A name of its own where the label's is shared ("Minimum", once in each group).
      if (!model->AccessibleName().empty()) item.name = Widen(model->AccessibleName());
      // Entered just before the item is added, which puts a group directly ahead of its first
      // member and leaves out a group with no listed member.
      enter(item.parent);
      items.emplace_back(std::move(item), mirror.get());
    }
  }
  // Each group's place: around all its members' windows.
  for (auto& [group_item, unused] : items) {
    // This needs a second pass, as a group's item is made before its members'. Members of inner
    // groups count too: windows (10,10,50,30) and (10,40,90,60) give (10,10,90,60).
    if (group_item.role != ROLE_SYSTEM_GROUPING) continue;
    bool first = true;
    for (const auto& [item, mirror] : items) {
      bool inside = false;
      for (const ControlGroup* g = item.parent; g != nullptr && !inside; g = g->Group()) {
        inside = g == group_item.group;
      }
      if (!inside || item.window == nullptr) continue;
      RECT r{};
      GetWindowRect(item.window, &r);
      if (first) {
        group_item.bounds = r;
      } else {
        UnionRect(&group_item.bounds, &group_item.bounds, &r);
      }
      first = false;
    }
  }
  // The form's other windows: a picture box drawn by the program.
  for (HWND child = GetWindow(form_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // Windows with a mirror were dealt with above. The rest get a null mirror, which makes
    // AccessibleAction and AccessibleSetValue refuse them.
    if (Find(child) != nullptr) continue;
    AccessibleItem item;
    item.role = ROLE_SYSTEM_GRAPHIC;
    item.window = child;
    const int length = GetWindowTextLengthW(child);
    item.name.resize(static_cast<std::size_t>(length) + 1);
    item.name.resize(static_cast<std::size_t>(GetWindowTextW(child, item.name.data(), length + 1)));
    items.emplace_back(std::move(item), nullptr);
  }
  return items;
}

std::vector<AccessibleItem> FormControls::AccessibleItems() const {
  std::vector<AccessibleItem> items;
  for (auto& [item, mirror] : Describe()) items.push_back(std::move(item));
  return items;
}

bool FormControls::AccessibleAction(long index) {
  // The list is built again, so index must come from an AccessibleItems call since which no
  // control has changed.
  const auto items = Describe();
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
  ControlMirror* mirror = items.at(static_cast<std::size_t>(index)).second;
  if (mirror == nullptr || mirror->kind() != ControlMirror::Kind::kButton ||
      !mirror->TakesFocus()) {
    return false;
  }
  static_cast<ButtonMirror&>(*mirror).Press();
  return true;
}

bool FormControls::AccessibleSetValue(long index, const std::wstring& text) {
  const auto items = Describe();
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return false;
  ControlMirror* mirror = items.at(static_cast<std::size_t>(index)).second;
  if (mirror == nullptr || mirror->kind() != ControlMirror::Kind::kScrollBar) return false;
  auto* bar = static_cast<VScrollBar*>(mirror->Model());
  wchar_t* end = nullptr;
  // wcstol leaves end at the first character it cannot use: "12" passes, "12a" stops at the a and
  // is refused. An empty text would read as 0, so it has its own test. The ends themselves are
  // allowed: from 1 to 10, "10" is taken and "11" is not.
  const long value = std::wcstol(text.c_str(), &end, 10);
  // A whole number within the bar's ends, as typing it would give.
  if (bar == nullptr || text.empty() || end == nullptr || *end != L'\0' ||
      value < bar->LowerEnd() || value > bar->UpperEnd()) {
    return false;
  }
  Input([bar, value] { bar->Track(static_cast<int32_t>(value)); });
  return true;
}

void FormControls::Adopt(std::unique_ptr<ControlMirror> mirror, const Control& control) {
  // The raw pointer is taken before the move empties mirror. It stays good while mirrors_ grows,
  // because the vector moves the unique_ptr and not the mirror.
  by_control_[&control] = mirror.get();
  mirrors_.push_back(std::move(mirror));
}

void FormControls::AddLabel(Label& label, Control* leads_to) {
  if (Form() == nullptr) return;
  auto mirror = std::make_unique<LabelMirror>(*this, label);
  // The target need not be announced yet: OnAccessKey looks it up in by_control_ when the key is
  // pressed.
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
      // A match that takes no focus does not end the search, so another control with the same
      // letter still gets its turn.
      if (!mirror->TakesFocus()) continue;
      static_cast<ButtonMirror&>(*mirror).Press();
      return true;
    }
    if (mirror->kind() == ControlMirror::Kind::kLabel) {
      const auto lead = std::find_if(leads_.begin(), leads_.end(),
                                     [&](const auto& l) { return l.first == mirror.get(); });
      if (lead == leads_.end()) continue;
      // leads_ gave the model the label leads to; by_control_ now gives that model's mirror, if it
      // was announced.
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
    // The control being left is listed even if it no longer takes the focus, as its place tells
    // where to go on from.
    if (mirror->TakesFocus() || mirror.get() == &from) order.push_back(mirror.get());
  }
  const auto at = std::find(order.begin(), order.end(), &from);
  if (order.size() < 2 || at == order.end()) return;
  const auto index = static_cast<std::size_t>(at - order.begin());
  // The size is added before 1 is taken off because index is unsigned: with three entries, back
  // from 0 gives (0 + 3 - 1) % 3 = 2, and forward from 2 gives 0.
  const std::size_t next =
      backwards ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
  SetFocus(order.at(next)->window());
}

void FormControls::OnFormFocus() {
  if (Form() == nullptr) return;
  if (keyboard_ != nullptr && keyboard_->Focused() != nullptr) {
    // The model's focus may be on a control that was not announced here or takes no focus now; the
    // search below then takes over.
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
  // FollowFocus reads members, so this object must still exist when the handler returns. If the
  // handler led to Detach, Form() is null and the focus is left alone.
  RunGuarded(handler);
  FollowFocus();
}

void FormControls::FollowFocus() {
  if (Form() == nullptr || keyboard_ == nullptr || keyboard_->Focused() == nullptr) return;
  const auto it = by_control_.find(keyboard_->Focused());
  if (it == by_control_.end() || !it->second->TakesFocus()) return;
  // Only while the form is the active window: a handler may have opened another one.
  if (GetActiveWindow() != form_) return;
  // The comparison stops an endless round: a control window taking the focus leads to Focused,
  // which calls Input and so comes back here.
  if (GetFocus() != it->second->window()) SetFocus(it->second->window());
}

}  // namespace quorvels::win32
