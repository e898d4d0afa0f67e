/*
 * Answers MSAA calls about a form or one of its groups by turning a child id into an
 * AccessibleItem and reading the answer from that. The items are not cached: they are asked of the
 * host afresh, so ids and indexes hold while the controls stay as they are. A null group_ makes
 * the object the form's client; otherwise ids count that group's direct children. Once Disconnect
 * has cleared host_, Resolve finds nothing. Actions and new values return to the host by index in
 * the whole list.
 */
#include "platform/win32/form_accessible.h"

#include <algorithm>

#include "platform/ui/control_group.h"
#include "platform/win32/form_controls.h"

namespace quorvels::win32 {
namespace {

// The text is copied into a new BSTR that the caller frees, so a temporary string may be passed.
// An empty text gives null with S_FALSE, the MSAA way to say there is no such property.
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

VARIANT ChildId(long id) {
  VARIANT child;
  SetLong(&child, id);
  return child;
}

// Whether the group is the given one or lies inside it; everything lies inside the form
// (null).
bool Within(const ControlGroup* group, const ControlGroup* outer) {
  if (outer == nullptr) return true;
  // The walk starts at the group itself, so a group counts as lying within itself.
  for (; group != nullptr; group = group->Group()) {
    if (group == outer) return true;
  }
  return false;
}

bool Contains(const RECT& r, long x, long y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

FormAccessible::FormAccessible(FormControls& host, HWND form, const ControlGroup* group)
    : host_(&host), form_(form), group_(group) {}

void FormAccessible::Disconnect() {
  // The host goes first, so a call that still arrives fails instead of reaching dying controls.
  // The caller must keep its own reference across this, since CoDisconnectObject drops the remote
  // ones.
  host_ = nullptr;
  CoDisconnectObject(this, 0);
}

HRESULT FormAccessible::QueryInterface(REFIID riid, void** object) {
  if (object == nullptr) return E_POINTER;
  // The three interfaces form one inheritance chain, so the same pointer serves them all and the
  // IUnknown identity stays the same.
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

// CHILDID_SELF means the form, or in a group's object that group's own item; a positive id counts
// direct children from 1. With the list button, group G, slider in G, text, the form's ids are 1
// for the button, 2 for G and 3 for the text, while the slider is id 1 of G's object. Item and
// index are written only for kItem.
FormAccessible::Target FormAccessible::Resolve(const VARIANT& child, AccessibleItem& item,
                                               std::size_t* index) const {
  if (host_ == nullptr || child.vt != VT_I4) return Target::kNone;
  if (child.lVal == CHILDID_SELF && group_ == nullptr) return Target::kForm;
  const std::vector<AccessibleItem> items = host_->AccessibleItems();
  long seen = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const AccessibleItem& at = items.at(i);
    // The && keeps seen from rising for items of other groups. A negative id, or one past the last
    // child, ends in kNone.
    const bool named = child.lVal == CHILDID_SELF
                           ? at.role == ROLE_SYSTEM_GROUPING && at.group == group_
                           : at.parent == group_ && ++seen == child.lVal;
    if (!named) continue;
    item = at;
    if (index != nullptr) *index = i;
    return Target::kItem;
  }
  return Target::kNone;
}

// The field argument picks the string to return. The form itself has none of these, so get_accName
// deals with its caption before coming here.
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
  return Failure();
}

bool FormAccessible::ChildFor(const std::vector<AccessibleItem>& items, std::size_t index,
                              VARIANT* out) const {
  // This must refer into items, not to a copy: the loop recognises the item by its address.
  const AccessibleItem& wanted = items.at(index);
  long id = 0;
  for (const AccessibleItem& item : items) {
    if (item.parent != group_) continue;
    ++id;
    if (&item == &wanted) {
      SetLong(out, id);
      return true;
    }
    // A group holding it stands for it here.
    if (item.role == ROLE_SYSTEM_GROUPING && Within(wanted.parent, item.group)) {
      IDispatch* object = nullptr;
      if (FAILED(host_->AccessibleObject(item.group, &object))) return false;
      VariantInit(out);
      out->vt = VT_DISPATCH;
      out->pdispVal = object;
      return true;
    }
  }
  return false;
}

HRESULT FormAccessible::get_accParent(IDispatch** parent) {
  if (parent == nullptr) return E_POINTER;
  *parent = nullptr;
  if (host_ == nullptr) return CO_E_OBJNOTCONNECTED;
  AccessibleItem self;
  if (Resolve(ChildId(CHILDID_SELF), self) == Target::kItem) {
    // A group's parent: the group around it, or the form's client.
    return host_->AccessibleObject(self.parent, parent);
  }
  // The window around the client: its frame, as the system describes it.
  return AccessibleObjectFromWindow(form_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                    reinterpret_cast<void**>(parent));
}

HRESULT FormAccessible::get_accChildCount(long* count) {
  if (count == nullptr) return E_POINTER;
  if (host_ == nullptr) return CO_E_OBJNOTCONNECTED;
  // A group counts as one child however many controls it holds, so valid ids run from 1 to this
  // count.
  const std::vector<AccessibleItem> items = host_->AccessibleItems();
  *count = static_cast<long>(std::count_if(
      items.begin(), items.end(), [&](const auto& item) { return item.parent == group_; }));
  return S_OK;
}

HRESULT FormAccessible::get_accChild(VARIANT child, IDispatch** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  AccessibleItem item;
  if (child.vt != VT_I4 || child.lVal == CHILDID_SELF || Resolve(child, item) != Target::kItem) {
    return Failure();
  }
  // A group is an object of its own; every other item a simple element, read through this.
  if (item.role == ROLE_SYSTEM_GROUPING) return host_->AccessibleObject(item.group, object);
  return S_FALSE;
}

HRESULT FormAccessible::get_accName(VARIANT child, BSTR* name) {
  AccessibleItem item;
  if (Resolve(child, item) == Target::kForm) {
    const int length = GetWindowTextLengthW(form_);
    // One extra place for the terminator GetWindowTextW writes; the resize then cuts to the
    // characters really copied, which can be fewer than announced.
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
  if (help == nullptr) return E_POINTER;
  AccessibleItem item;
  // The id is resolved although there is no help text, so that a bad one fails instead of looking
  // like an element without help.
  return Resolve(child, item) == Target::kNone ? Failure() : Give({}, help);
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
  return Failure();
}

HRESULT FormAccessible::get_accState(VARIANT child, VARIANT* state) {
  if (state == nullptr) return E_POINTER;
  AccessibleItem item;
  const Target target = Resolve(child, item);
  if (target == Target::kNone) return Failure();
  // A group has no window: it is shown and enabled as the form is.
  const HWND window = target == Target::kForm || item.window == nullptr ? form_ : item.window;
  long flags = 0;
  if (!IsWindowVisible(window)) flags |= STATE_SYSTEM_INVISIBLE;
  if (!IsWindowEnabled(window)) flags |= STATE_SYSTEM_UNAVAILABLE;
  // A group borrowed the form's window above, so that window's style and focus must not be read as
  // the group's own; hence the tests of item.window here and below.
  if (target == Target::kItem && item.window != nullptr &&
      (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) != 0) {
    flags |= STATE_SYSTEM_FOCUSABLE;
  }
  if (GetFocus() == window && (target == Target::kForm || item.window != nullptr)) {
    flags |= STATE_SYSTEM_FOCUSED;
  }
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
    // Groups have a null window, so without the first test a thread with no focus would report the
    // first group as focused.
    if (focus != nullptr && items.at(i).window == focus) {
      return ChildFor(items, i, child) ? S_OK : S_FALSE;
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
  if (Resolve(child, item) != Target::kItem || item.window == nullptr) return E_INVALIDARG;
  if ((flags & SELFLAG_TAKEFOCUS) == 0) return E_NOTIMPL;
  SetFocus(item.window);
  return S_OK;
}

HRESULT FormAccessible::accLocation(long* left, long* top, long* width, long* height,
                                    VARIANT child) {
  if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
  AccessibleItem item;
  const Target target = Resolve(child, item);
  if (target == Target::kNone) return Failure();
  RECT r = item.bounds;
  if (target == Target::kForm) {
    GetClientRect(form_, &r);
    // Mapping the client rectangle as two points turns both corners into screen coordinates. A
    // group keeps item.bounds, which the host already gives on the screen.
    MapWindowPoints(form_, nullptr, reinterpret_cast<::POINT*>(&r), 2);
  } else if (item.window != nullptr) {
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
    const AccessibleItem& item = items.at(i);
    // Members of inner groups are tested too, and ChildFor then names the group leading to them,
    // so a tool goes down one level per call. A point between the controls ends in CHILDID_SELF.
    if (item.window == nullptr || !Within(item.parent, group_)) continue;
    RECT r{};
    GetWindowRect(item.window, &r);
    if (Contains(r, x, y)) return ChildFor(items, i, child) ? S_OK : S_FALSE;
  }
  SetLong(child, CHILDID_SELF);
  return S_OK;
}

HRESULT FormAccessible::accDoDefaultAction(VARIANT child) {
  AccessibleItem item;
  std::size_t index = 0;
  // The index goes to the host, not the child id: id 1 of a group may be item 5 of the whole list.
  if (Resolve(child, item, &index) != Target::kItem) return E_INVALIDARG;
  return host_->AccessibleAction(static_cast<long>(index)) ? S_OK : DISP_E_MEMBERNOTFOUND;
}

HRESULT FormAccessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT FormAccessible::put_accValue(VARIANT child, BSTR value) {
  AccessibleItem item;
  std::size_t index = 0;
  if (Resolve(child, item, &index) != Target::kItem || value == nullptr) return E_INVALIDARG;
  // SysStringLen gives the length stored with the BSTR. The host decides whether the text is a
  // number in range.
  return host_->AccessibleSetValue(static_cast<long>(index),
                                   std::wstring(value, SysStringLen(value)))
             ? S_OK
             : E_INVALIDARG;
}

}  // namespace quorvels::win32
