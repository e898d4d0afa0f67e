#include "platform/win32/control_mirror.h"

#include <algorithm>

#include "platform/ui/control_pixels.h"
#include "platform/ui/mirror_rules.h"
#include "platform/win32/dispatch_scope.h"
#include "platform/win32/form_controls.h"
#include "platform/win32/key_state.h"
#include "platform/win32/screen_info.h"
#include "platform/win32/wide_text.h"

namespace quorvels::win32 {
namespace {

// The open part of a drop-down list: the control's window height includes it.
constexpr int32_t kDroppedListHeight = 200;

}  // namespace

wchar_t UpperCase(wchar_t letter) {
  // The system's own case mapping, which knows the letters beyond ASCII.
  wchar_t buffer[1] = {letter};
  // The length is passed as 1, so the buffer needs no terminator.
  CharUpperBuffW(buffer, 1);
  return buffer[0];
}

wchar_t AccessKeyOf(const std::string& caption) {
  // The bound leaves room for a character after the mark, so a lone "&" at the end names nothing.
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    // Both ampersands of a pair are stepped over, or the second would be taken for a mark:
    // "A&&B&C" gives C, not B.
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    // The whole character after the mark: one to four bytes, by its lead byte.
    const auto lead = static_cast<unsigned char>(caption[i + 1]);
    // A lead byte of 0xC3 means 2 bytes, for instance. If the caption ends early, substr hands
    // over just what is left.
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    try {
      const std::wstring letter = Widen(caption.substr(i + 1, length));
      return letter.empty() ? 0 : UpperCase(letter.front());
    } catch (const NotUtf8Error&) {
      // A caption that is not valid UTF-8 at the mark has no access key; the error must not escape
      // into a window procedure.
      return 0;
    }
  }
  return 0;
}

ControlMirror::ControlMirror(FormControls& host, Control& control, Kind kind)
    : host_(host), control_(&control), kind_(kind) {}

ControlMirror::~ControlMirror() {
  // The order matters. Detaching first silences the model's observer; unhooking next gives the
  // control back its own procedure, so the messages sent during DestroyWindow do not reach this
  // half-destroyed object. Unhook clears window_, hence the copy of the handle.
  Detach();
  if (window_ != nullptr) {
    const HWND window = window_;
    Unhook();
    DestroyWindow(window);
  }
}

void ControlMirror::Detach() {
  // The observer stays on the model and keeps the link alive, but finds a null mirror there and
  // does nothing. If the model went first, the lock fails and there is nothing to clear.
  if (const std::shared_ptr<Link> link = link_.lock()) link->mirror = nullptr;
  link_.reset();
  control_ = nullptr;
}

Control* ControlMirror::Model() const {
  // The link expires when the model's observer is destroyed, since that observer is its sole
  // lasting owner. It is also empty before Start has set the observer, so nothing is shown or run
  // until then.
  if (link_.expired() || window_ == nullptr || host_.Form() == nullptr) return nullptr;
  return control_;
}

bool ControlMirror::TakesFocus() const {
  return kind_ != Kind::kLabel && window_ != nullptr && IsWindowEnabled(window_) &&
         IsWindowVisible(window_);
}

void ControlMirror::Start(const wchar_t* window_class, DWORD style) {
  window_ =
      CreateWindowExW(0, window_class, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, host_.Form(),
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(host_.NextId())),
                      GetModuleHandleW(nullptr), nullptr);
  // Without a window no link is made, so Model() stays null and the mirror remains inert.
  if (window_ == nullptr) return;
  SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(host_.Font()), FALSE);
  // The pointer is stored before the procedure is replaced, because SubclassProc finds the mirror
  // through it from its first message on.
  SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  original_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProc)));
  // The lambda's copy is the one that lasts: the local pointer ends with this function, and link_
  // is weak. A strong link_ would keep Model() from noticing that the model is gone.
  auto link = std::make_shared<Link>(Link{this});
  link_ = link;
  control_->SetObserver([link] {
    if (link->mirror != nullptr) link->mirror->ShowIfAlive();
  });
  ShowIfAlive();
}

void ControlMirror::Unhook() {
  // A second call does nothing, so the destructor may follow a WM_NCDESTROY that has already
  // unhooked.
  if (window_ == nullptr) return;
  if (original_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
  }
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  window_ = nullptr;
}

void ControlMirror::ShowIfAlive() {
  if (Model() != nullptr) Show();
}

void ControlMirror::Input(const std::function<void()>& handler) {
  // Asked before the handler and again in ShowIfAlive, since the handler itself may end the model
  // or the window.
  if (Model() == nullptr) return;
  host_.Input(handler);
  // The mirror is still here even when the handler unloaded the window: the form's controls
  // are retired only once the outermost message handler returns.
  ShowIfAlive();
}

void ControlMirror::ShowPlacement(const Control& control, int32_t extra_height, int32_t min_width) {
  const PixelRect at = ControlPixelRect(control, PrimaryScreen());
  SetWindowPos(window_, nullptr, at.left, at.top, std::max(at.Width(), min_width),
               at.Height() + extra_height, SWP_NOZORDER | SWP_NOACTIVATE);
  if ((IsWindowEnabled(window_) != FALSE) != control.Enabled()) {
    EnableWindow(window_, control.Enabled() ? TRUE : FALSE);
  }
}

void ControlMirror::SetStyleBits(DWORD mask, DWORD bits) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE));
  // Bits under the mask are replaced and the rest kept: for a centred label with a border,
  // SS_CENTER and WS_BORDER go in while WS_CHILD and WS_VISIBLE stay.
  const DWORD wanted = (style & ~mask) | bits;
  if (wanted == style) return;
  SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(wanted));
  // The system caches frame data, so a changed border takes effect only after SWP_FRAMECHANGED;
  // the other flags leave place, size and order alone.
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  InvalidateRect(window_, nullptr, TRUE);
}

void ControlMirror::SetText(const std::string& text) {
  const std::wstring wide = Widen(text);
  const int length = GetWindowTextLengthW(window_);
  // One extra place for the terminator GetWindowTextW writes; its result does not count it, so
  // resizing drops it. "OK" has length 2, a buffer of 3, and is cut back to 2.
  std::wstring current(static_cast<std::size_t>(length) + 1, L'\0');
  current.resize(static_cast<std::size_t>(GetWindowTextW(window_, current.data(), length + 1)));
  // Setting equal text again would repaint the control for nothing, and Show runs after each
  // input.
  if (current != wide) SetWindowTextW(window_, wide.c_str());
}

LRESULT CALLBACK ControlMirror::SubclassProc(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  auto* mirror = reinterpret_cast<ControlMirror*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Unhook zeroes the stored pointer; a message that still arrives here afterwards gets the
  // default handling.
  if (mirror == nullptr || mirror->window_ != window) {
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // The mirror (and its form's controls) outlive this message even if a handler it runs
  // destroys the window.
  const DispatchScope scope;
  return mirror->Subclassed(message, wparam, lparam);
}

LRESULT ControlMirror::Subclassed(UINT message, WPARAM wparam, LPARAM lparam) {
  // Kept in locals because the window may be destroyed while a message is handled, and Unhook then
  // sets window_ to null before the calls below are done with it.
  const HWND window = window_;
  const WNDPROC original = original_;
  switch (message) {
    case WM_NCDESTROY:
      Unhook();
      return CallWindowProcW(original, window, message, wparam, lparam);
    case WM_SETFOCUS: {
      // The control takes the focus in its own way first; Focused may run model code that moves
      // the focus on.
      const LRESULT result = CallWindowProcW(original, window, message, wparam, lparam);
      host_.Focused(*this);
      return result;
    }
    case WM_GETDLGCODE:
      // Asks the dialog manager to leave keys such as Tab, Enter and Esc to this procedure, which
      // sorts them below.
      return DLGC_WANTALLKEYS | CallWindowProcW(original, window, message, wparam, lparam);
    case WM_KEYDOWN:
      if (wparam == VK_TAB) {
        host_.MoveFocus(*this, KeyIsDown(VK_SHIFT));
        return 0;
      }
      if (NativeKey(wparam)) break;
      host_.KeyDown(wparam);
      return 0;
    case WM_CHAR:
      // Tab has already moved the focus at key down; its character must not reach the control or
      // the form as well.
      if (wparam == L'\t') return 0;
      if (NativeChar(wparam)) break;
      host_.KeyPress(wparam);
      return 0;
    case WM_SYSCHAR:
      // An Alt letter that no control claims goes on to the original procedure.
      if (host_.OnAccessKey(wparam)) return 0;
      break;
    default:
      break;
  }
  return CallWindowProcW(original, window, message, wparam, lparam);
}

LabelMirror::LabelMirror(FormControls& host, Label& label)
    : ControlMirror(host, label, Kind::kLabel) {
  // A static control reports clicks only with SS_NOTIFY; without it Command would never see
  // STN_CLICKED.
  Start(L"STATIC", SS_NOTIFY);
}

wchar_t LabelMirror::AccessKey() const {
  const auto* label = static_cast<const Label*>(Model());
  return label == nullptr ? 0 : AccessKeyOf(label->Caption());
}

void LabelMirror::Show() {
  auto* label = static_cast<Label*>(Model());
  if (label == nullptr) return;
  DWORD align = SS_LEFT;
  if (label->GetAlignment() == Alignment::kCenter) align = SS_CENTER;
  if (label->GetAlignment() == Alignment::kRight) align = SS_RIGHT;
  const ScreenInfo screen = PrimaryScreen();
  const double height_px = label->Height() / screen.twips_per_pixel_y;
  const bool one_line = KeepsOneLine(label->AutoSize(), height_px, host().LineHeight());
  if (align == SS_LEFT && one_line) align = SS_LEFTNOWORDWRAP;
  // A one-line box (a setting's value) holds its text in the middle, as the toolkit's does.
  const DWORD middle = label->Border() && one_line ? SS_CENTERIMAGE : 0;
  SetStyleBits(SS_TYPEMASK | SS_CENTERIMAGE | WS_BORDER,
               align | middle | (label->Border() ? WS_BORDER : 0));
  SetText(label->Caption());
  // The system's font may be a little wider than the one the layout was made for: a one-line
  // caption grows to its whole text (into the gap before the next control) rather than
  // losing its end.
  int32_t min_width = 0;
  if (align == SS_LEFTNOWORDWRAP && !label->Border()) {
    min_width = host().CaptionWidth(Widen(label->Caption()));
  }
  ShowPlacement(*label, 0, min_width);
  InvalidateRect(window(), nullptr, TRUE);
}

HBRUSH LabelMirror::StaticColors(HDC dc) {
  const auto* label = static_cast<const Label*>(Model());
  if (label == nullptr) return nullptr;
  // The brush is remade only when the back colour changes. The mirror keeps owning it, as the
  // system does not free a brush returned for this message.
  if (!brush_ || brush_color_ != label->BackColor()) {
    brush_.Reset(CreateSolidBrush(static_cast<COLORREF>(label->BackColor())));
    brush_color_ = label->BackColor();
  }
  if (label->Enabled()) SetTextColor(dc, static_cast<COLORREF>(label->ForeColor()));
  SetBkColor(dc, static_cast<COLORREF>(label->BackColor()));
  return brush_.get();
}

bool LabelMirror::Command(UINT code) {
  if (code != STN_CLICKED) return false;
  auto* label = static_cast<Label*>(Model());
  // The notification counts as handled even when the model is gone; just the click is dropped.
  if (label != nullptr) Input([label] { label->Click(); });
  return true;
}

ScrollBarMirror::ScrollBarMirror(FormControls& host, VScrollBar& bar)
    : ControlMirror(host, bar, Kind::kScrollBar) {
  Start(L"SCROLLBAR", SBS_VERT | WS_TABSTOP);
}

void ScrollBarMirror::Show() {
  auto* bar = static_cast<VScrollBar*>(Model());
  if (bar == nullptr) return;
  const int direction = ScrollDirection(*bar);
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE | SIF_DISABLENOSCROLL;
  // A native bar needs its minimum below its maximum, while the model's may be reversed. With Min
  // 10, Max 0 and a direction of -1, the range becomes -10 to 0, and value 10 sits at -10, the
  // top.
  info.nMin = std::min(direction * bar->Min(), direction * bar->Max());
  info.nMax = std::max(direction * bar->Min(), direction * bar->Max());
  info.nPage = 0;
  info.nPos = direction * bar->Value();
  SetScrollInfo(window(), SB_CTL, &info, TRUE);
  ShowPlacement(*bar);
}

bool ScrollBarMirror::VScroll(UINT code) {
  auto* bar = static_cast<VScrollBar*>(Model());
  if (bar == nullptr) return true;
  switch (code) {
    case SB_LINEUP:
      Input([bar] { bar->Scroll(ScrollAction::kLineUp); });
      break;
    case SB_LINEDOWN:
      Input([bar] { bar->Scroll(ScrollAction::kLineDown); });
      break;
    case SB_PAGEUP:
      Input([bar] { bar->Scroll(ScrollAction::kPageUp); });
      break;
    case SB_PAGEDOWN:
      Input([bar] { bar->Scroll(ScrollAction::kPageDown); });
      break;
    case SB_TOP:
      Input([bar] { bar->Scroll(ScrollAction::kTop); });
      break;
    case SB_BOTTOM:
      Input([bar] { bar->Scroll(ScrollAction::kBottom); });
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(window(), SB_CTL, &info);
      // The drag position is read from the bar itself, and multiplying by the direction undoes
      // what Show did: with -1, position -7 is value 7.
      const int32_t value = ScrollDirection(*bar) * info.nTrackPos;
      Input([bar, value] { bar->Track(value); });
      break;
    }
    default:
      break;
  }
  return true;
}

ListMirror::ListMirror(FormControls& host, ComboBox& list)
    : ControlMirror(host, list, Kind::kList) {
  Start(L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
}

bool ListMirror::Dropped() const {
  return SendMessageW(window(), CB_GETDROPPEDSTATE, 0, 0) != FALSE;
}

bool ListMirror::NativeKey(WPARAM key) const {
  // A closed list leaves Enter and Esc to the form; an open one needs them to accept or cancel.
  // NativeChar keeps the same rule for their characters, so a key and its character go to the same
  // place.
  return Dropped() || (key != VK_RETURN && key != VK_ESCAPE);
}

bool ListMirror::NativeChar(WPARAM ch) const { return Dropped() || (ch != L'\r' && ch != 0x1B); }

void ListMirror::Show() {
  auto* list = static_cast<ComboBox*>(Model());
  if (list == nullptr) return;
  const HWND box = window();
  MirrorListEntries(
      *list, shown_, [box](std::size_t index) { SendMessageW(box, CB_DELETESTRING, index, 0); },
      [box](const std::string& entry) {
        const std::wstring text = Widen(entry);
        // The box has no CBS_SORT style, so entries stay in the order added and its indices equal
        // the model's, which the selection here and in Command relies on.
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      });
  // An index of -1 clears the selection. Setting it by message sends no CBN_SELCHANGE, so this
  // does not come back as a choice of the user's.
  SendMessageW(window(), CB_SETCURSEL, static_cast<WPARAM>(list->ListIndex()), 0);
  // The system never opens the list narrower than the box.
  SendMessageW(window(), CB_SETDROPPEDWIDTH, static_cast<WPARAM>(std::max(list->DroppedWidth(), 0)),
               0);
  ShowPlacement(*list, kDroppedListHeight);
}

bool ListMirror::Command(UINT code) {
  auto* list = static_cast<ComboBox*>(Model());
  if (list == nullptr) return false;
  // A choice of the user's: with the list closed every change of selection is one (arrow
  // keys); with it open only the entry it closes on.
  const bool chosen = code == CBN_SELENDOK || (code == CBN_SELCHANGE && !Dropped());
  if (chosen) {
    const int index = static_cast<int>(SendMessageW(window(), CB_GETCURSEL, 0, 0));
    // CB_GETCURSEL gives a negative value when nothing is selected; that, or an index past the
    // model's entries, is ignored.
    if (index >= 0 && index < list->ListCount()) Input([list, index] { list->Choose(index); });
    return true;
  }
  if (code == CBN_SELENDCANCEL) {
    // The highlight may have moved while the list was open, so the model's own choice is put back.
    Show();
    return true;
  }
  return false;
}

ButtonMirror::ButtonMirror(FormControls& host, CommandButton& button)
    : ControlMirror(host, button, Kind::kButton) {
  Start(L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP);
}

wchar_t ButtonMirror::AccessKey() const {
  const auto* button = static_cast<const CommandButton*>(Model());
  return button == nullptr ? 0 : AccessKeyOf(button->Caption());
}

void ButtonMirror::Show() {
  auto* button = static_cast<CommandButton*>(Model());
  if (button == nullptr) return;
  SetText(button->Caption());
  const DWORD type = button->Default() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  // BM_SETSTYLE redraws the button, so it is sent only when the type really changes.
  if ((static_cast<DWORD>(GetWindowLongPtrW(window(), GWL_STYLE)) & BS_TYPEMASK) != type) {
    SendMessageW(window(), BM_SETSTYLE, type, TRUE);
  }
  ShowPlacement(*button);
}

bool ButtonMirror::Command(UINT code) {
  if (code != BN_CLICKED) return false;
  Press();
  return true;
}

void ButtonMirror::Press() {
  auto* button = static_cast<CommandButton*>(Model());
  // Mouse clicks come here through Command and access keys through the form, so both run the same
  // guarded path.
  if (button != nullptr) Input([button] { button->Click(); });
}

}  // namespace quorvels::win32
