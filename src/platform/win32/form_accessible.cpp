#include "platform/win32/form_accessible.h"

#include "platform/win32/form_controls.h"

namespace quorvels::win32 {
namespace {

HRESULT Give(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  if (text.empty()) {
    *out = nullptr;
    return S_FALSE;
  }
  *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  return *out == nullptr ? E_OUTOFMEMORY : S_OK;
}

void SetLong(VARIANT* out, long value) {
  VariantInit(out);
  out->vt = VT_I4;
  out->lVal = value;
}

}  // namespace

FormAccessible::FormAccessible(FormControls& host, HWND form) : host_(&host), form_(form) {}

void FormAccessible::Disconnect() {
  host_ = nullptr;
  CoDisconnectObject(this, 0);
}

HRESULT FormAccessible::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
    *object = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG FormAccessible::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG FormAccessible::Release() {
  const LONG left = InterlockedDecrement(&references_);
  // A COM object owns itself: the last reference, ours or a tool's, ends it.
  if (left == 0) delete this;  // NOLINT(cppcoreguidelines-owning-memory)
  return static_cast<ULONG>(left);
}

HRESULT FormAccessible::GetTypeInfoCount(UINT* count) {
  if (count == nullptr) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT FormAccessible::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info != nullptr) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT FormAccessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT FormAccessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                               UINT*) {
  return E_NOTIMPL;
}

FormAccessible::Target FormAccessible::Resolve(const VARIANT& child, AccessibleItem& item) const {
  if (host_ == nullptr || child.vt != VT_I4) return Target::kNone;
  if (child.lVal == CHILDID_SELF) return Target::kForm;
  const std::vector<AccessibleItem> items = host_->AccessibleItems();
  if (child.lVal < 1 || static_cast<std::size_t>(child.lVal) > items.size()) return Target::kNone;
  item = items.at(static_cast<std::size_t>(child.lVal) - 1);
  return Target::kItem;
}

HRESULT FormAccessible::Text(const VARIANT& child, std::wstring AccessibleItem::*field,
                             BSTR* out) const {
  AccessibleItem item;
  switch (Resolve(child, item)) {
    case Target::kItem:
      return Give(item.*field, out);
    case Target::kForm:
      return Give(std::wstring(), out);
    case Target::kNone:
      break;
  }
  return host_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
}

HRESULT FormAccessible::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  if (host_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // The window around the client: its frame, as the system describes it.
  return AccessibleObjectFromWindow(form_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                    reinterpret_cast<void**>(parent));
}

HRESULT FormAccessible::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  if (host_ == nullptr) return CO_E_OBJNOTCONNECTED;
  *count = static_cast<long>(host_->AccessibleItems().size());
  return S_OK;
}

HRESULT FormAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  AccessibleItem item;
  // Every item is a simple element of the form, read through the form.
  return Resolve(child, item) == Target::kItem ? S_FALSE : E_INVALIDARG;
}

HRESULT FormAccessible::get_accName(VARIANT child, BSTR* name) {
  AccessibleItem item;
  if (Resolve(child, item) == Target::kForm) {
    const int length = GetWindowTextLengthW(form_);
    std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
    caption.resize(static_cast<std::size_t>(GetWindowTextW(form_, caption.data(), length + 1)));
    return Give(caption, name);
  }
  return Text(child, &AccessibleItem::name, name);
}

HRESULT FormAccessible::get_accValue(VARIANT child, BSTR* value) {
  return Text(child, &AccessibleItem::value, value);
}

HRESULT FormAccessible::get_accDescription(VARIANT child, BSTR* description) {
  return Text(child, &AccessibleItem::description, description);
}

HRESULT FormAccessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
  return Text(child, &AccessibleItem::shortcut, shortcut);
}

HRESULT FormAccessible::get_accHelp(VARIANT child, BSTR* help) {
  return Text(child, &AccessibleItem::description, help) == E_INVALIDARG ? E_INVALIDARG
                                                                         : Give({}, help);
}

HRESULT FormAccessible::get_accHelpTopic(BSTR* file, VARIANT, long* topic) {
  if (file != nullptr) *file = nullptr;
  if (topic != nullptr) *topic = -1;
  return S_FALSE;
}

HRESULT FormAccessible::get_accRole(VARIANT child, VARIANT* role) {
  if (role == nullptr) return E_POINTER;
  AccessibleItem item;
  switch (Resolve(child, item)) {
    case Target::kForm:
      SetLong(role, ROLE_SYSTEM_DIALOG);
      return S_OK;
    case Target::kItem:
      SetLong(role, item.role);
      return S_OK;
    case Target::kNone:
      break;
  }
  return host_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
}

HRESULT FormAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_POINTER;
  AccessibleItem item;
  const Target target = Resolve(child, item);
  if (target == Target::kNone) return host_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  const HWND window = target == Target::kForm ? form_ : item.window;
  long flags = 0;
  if (!IsWindowVisible(window)) flags |= STATE_SYSTEM_INVISIBLE;
  if (!IsWindowEnabled(window)) flags |= STATE_SYSTEM_UNAVAILABLE;
  if (target == Target::kItem && (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) != 0) {
    flags |= STATE_SYSTEM_FOCUSABLE;
  }
  if (GetFocus() == window) flags |= STATE_SYSTEM_FOCUSED;
  SetLong(state, flags);
  return S_OK;
}

HRESULT FormAccessible::get_accFocus(VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  VariantInit(child);
  if (host_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const HWND focus = GetFocus();
  const std::vector<AccessibleItem> items = host_->AccessibleItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items.at(i).window == focus) {
      SetLong(child, static_cast<long>(i) + 1);
      return S_OK;
    }
  }
  return S_FALSE;
}

HRESULT FormAccessible::get_accSelection(VARIANT* children) {
  if (children == nullptr) return E_POINTER;
  VariantInit(children);
  return S_FALSE;
}

HRESULT FormAccessible::get_accDefaultAction(VARIANT child, BSTR* action) {
  AccessibleItem item;
  if (Resolve(child, item) == Target::kItem && item.role == ROLE_SYSTEM_PUSHBUTTON) {
    return Give(L"Press", action);
  }
  return Give({}, action);
}

HRESULT FormAccessible::accSelect(long flags, VARIANT child) {
  AccessibleItem item;
  if (Resolve(child, item) != Target::kItem) return E_INVALIDARG;
  if ((flags & SELFLAG_TAKEFOCUS) == 0) return E_NOTIMPL;
  SetFocus(item.window);
  return S_OK;
}

HRESULT FormAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  AccessibleItem item;
  const Target target = Resolve(child, item);
  if (target == Target::kNone) return host_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG;
  RECT r{};
  if (target == Target::kForm) {
    GetClientRect(form_, &r);
    MapWindowPoints(form_, nullptr, reinterpret_cast<::POINT*>(&r), 2);
  } else {
    GetWindowRect(item.window, &r);
  }
  *left = r.left;
  *top = r.top;
  *width = r.right - r.left;
  *height = r.bottom - r.top;
  return S_OK;
}

HRESULT FormAccessible::accNavigate(long, VARIANT, VARIANT* end) {
  if (end != nullptr) VariantInit(end);
  return E_NOTIMPL;
}

HRESULT FormAccessible::accHitTest(long x, long y, VARIANT* child) {
  if (child == nullptr) return E_POINTER;
  VariantInit(child);
  if (host_ == nullptr) return CO_E_OBJNOTCONNECTED;
  const std::vector<AccessibleItem> items = host_->AccessibleItems();
  for (std::size_t i = 0; i < items.size(); ++i) {
    RECT r{};
    GetWindowRect(items.at(i).window, &r);
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) {
      SetLong(child, static_cast<long>(i) + 1);
      return S_OK;
    }
  }
  SetLong(child, CHILDID_SELF);
  return S_OK;
}

HRESULT FormAccessible::accDoDefaultAction(VARIANT child) {
  AccessibleItem item;
  if (Resolve(child, item) != Target::kItem) return E_INVALIDARG;
  return host_->AccessibleAction(child.lVal - 1) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT FormAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT FormAccessible::put_accValue(VARIANT child, BSTR value) {
  AccessibleItem item;
  if (Resolve(child, item) != Target::kItem || value == nullptr) return E_INVALIDARG;
  return host_->AccessibleSetValue(child.lVal - 1, std::wstring(value, SysStringLen(value)))
             ? S_OK
             : E_INVALIDARG;
}

}  // namespace quorvels::win32
