/*
 * Builds a dialog template in memory, runs it modally and returns what was typed. RunInputBox
 * fills a TemplateBuilder, keeps the widened prompt and title in an InputBoxState on its own
 * stack, and passes that state's address as the dialog's creation parameter. InputBoxProc stores
 * the pointer in the dialog's DWLP_USER slot at WM_INITDIALOG and fetches it again for commands.
 * OK sets the answer before ending the dialog and Cancel leaves it unset, so the outcome is read
 * from the state and not from the dialog's return value.
 */
#include "platform/win32/input_box.h"

#include <vector>

#include "platform/win32/wide_text.h"

namespace quorvels::win32 {
namespace {

constexpr WORD kPromptId = 100;
constexpr WORD kEditId = 101;

// Dialog units (a quarter of the font's average width, an eighth of its height).
constexpr short kWidth = 240;
constexpr short kHeight = 76;

// A DLGTEMPLATE followed by its items, each on a DWORD boundary, as the system reads it.
class TemplateBuilder {
 public:
  // Comes first, and `items` must equal the number of Item calls that follow. The point size and
  // font name belong in the template only because the style has DS_SETFONT.
  void Dialog(DWORD style, short cx, short cy, std::wstring_view font, WORD points, WORD items) {
    Align();
    Dword(style);
    Dword(0);  // extended style
    words_.push_back(items);
    Short(0);
    Short(0);
    Short(cx);
    Short(cy);
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the standard dialog class
    words_.push_back(0);  // title: set at WM_INITDIALOG
    words_.push_back(points);
    Text(font);
  }

  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
            std::wstring_view text) {
    Align();
    Dword(style | WS_CHILD | WS_VISIBLE);
    Dword(0);
    Short(x);
    Short(y);
    Short(cx);
    Short(cy);
    words_.push_back(id);
    // 0xFFFF says that the next word is a predefined class atom, not the start of a class name.
    words_.push_back(0xFFFF);
    words_.push_back(atom);
    Text(text);
    words_.push_back(0);  // no creation data
  }

  // Points into the vector, which a later Item may reallocate: take it after the last one.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  // Pads to an even count of WORDs. The dialog part here takes 13 words plus 13 for the font name,
  // 26 in all, so the first item needs no padding; that item takes 13, so a filler word goes in at
  // 39 and the second starts at 40.
  void Align() {
    if (words_.size() % 2 != 0) words_.push_back(0);
  }
  void Dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Short(short value) { words_.push_back(static_cast<WORD>(value)); }
  void Text(std::wstring_view text) {
    for (wchar_t c : text) words_.push_back(static_cast<WORD>(c));
    words_.push_back(0);
  }

  std::vector<WORD> words_;  // a vector of WORDs keeps the DWORD alignment of its start
};

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

struct InputBoxState {
  std::wstring prompt;
  std::wstring title;
  // Unset until OK; an empty string is an answer too.
  std::optional<std::wstring> answer;
};

INT_PTR CALLBACK InputBoxProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      const auto* state = reinterpret_cast<const InputBoxState*>(lparam);
      SetWindowTextW(dialog, state->title.c_str());
      SetDlgItemTextW(dialog, kPromptId, state->prompt.c_str());
      // The edit box is the last item, so the system's own choice would be the first tab stop, the
      // OK button.
      SetFocus(GetDlgItem(dialog, kEditId));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      auto* state = reinterpret_cast<InputBoxState*>(GetWindowLongPtrW(dialog, DWLP_USER));
      const WORD id = LOWORD(wparam);
      if (id == IDOK && state != nullptr) {
        const HWND edit = GetDlgItem(dialog, kEditId);
        const int length = GetWindowTextLengthW(edit);
        // One more for the terminator, then cut to what was copied: "abc" gives length 3, a buffer
        // of 4 and a final size of 3.
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), length + 1)));
        state->answer = std::move(text);
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::string> RunInputBox(HWND owner, std::string_view prompt,
                                       std::string_view title) {
  TemplateBuilder builder;
  builder.Dialog(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                 kWidth, kHeight, L"MS Shell Dlg", 8, 4);
  builder.Item(SS_LEFT, 7, 7, 170, 40, kPromptId, kStaticAtom, L"");
  builder.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 183, 7, 50, 14, IDOK, kButtonAtom, L"OK");
  builder.Item(BS_PUSHBUTTON | WS_TABSTOP, 183, 24, 50, 14, IDCANCEL, kButtonAtom, L"Cancel");
  builder.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 55, 226, 14, kEditId, kEditAtom, L"");
  InputBoxState state{Widen(prompt), Widen(title), std::nullopt};
  // Returns only after the dialog has ended, so the state and the template outlive their use.
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), builder.get(), owner, &InputBoxProc,
                          reinterpret_cast<LPARAM>(&state));
  if (!state.answer) return std::nullopt;
  return Narrow(*state.answer);
}

}  // namespace quorvels::win32
