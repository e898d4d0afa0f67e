#pragma once
// What assistive tools (screen readers, through oleacc) read of a form: the form's client as
// a dialog named by its caption, each framed group of controls as a grouping object inside
// it, and each control as a simple element of the dialog or of its group, with its role,
// name, value and access key, as the form's controls describe them (AccessibleItem). The
// client is handed out for WM_GETOBJECT, the groups as children; each outlives the form while
// a tool holds it, and answers nothing once the form's controls are gone (Disconnect).
#include <string>
#include <vector>

#include "platform/win32/win_api.h"
// After windows.h, which it needs.
#include <oleacc.h>

namespace quorvels {
class ControlGroup;
}  // namespace quorvels

namespace quorvels::win32 {

class FormControls;

// One element under the form, as the form's controls describe it.
struct AccessibleItem {
  long role = ROLE_SYSTEM_STATICTEXT;
  std::wstring name;
  std::wstring value;
  std::wstring description;
  std::wstring shortcut;                 // "Alt+D"
  HWND window = nullptr;                 // its place, focus and state; null for a group
  const ControlGroup* parent = nullptr;  // the group it sits in; null for the form itself
  const ControlGroup* group = nullptr;   // for a grouping: the group it is
  RECT bounds{};                         // for a grouping: around its members, on the screen
};

class FormAccessible final : public IAccessible {
 public:
  // The form's client (group null), or one of its groups.
  FormAccessible(FormControls& host, HWND form, const ControlGroup* group);
  FormAccessible(const FormAccessible&) = delete;
  FormAccessible& operator=(const FormAccessible&) = delete;

  // The form's controls are going: every later call fails, and remote tools are let go.
  void Disconnect();

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: no type information; tools call IAccessible itself.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

 private:
  ~FormAccessible() = default;
  // The element a child id names: the form itself, or an item (this group itself, or one of
  // the children of this object), with its index among all the form's items.
  enum class Target { kForm, kItem, kNone };
  Target Resolve(const VARIANT& child, AccessibleItem& item, std::size_t* index = nullptr) const;
  HRESULT Text(const VARIANT& child, std::wstring AccessibleItem::*field, BSTR* out) const;
  HRESULT Failure() const { return host_ == nullptr ? CO_E_OBJNOTCONNECTED : E_INVALIDARG; }
  // The child of this object that is the item or holds it (a group): its id or its object.
  bool ChildFor(const std::vector<AccessibleItem>& items, std::size_t index, VARIANT* out) const;

  LONG references_ = 1;
  FormControls* host_;
  HWND form_;
  const ControlGroup* group_;
};

}  // namespace quorvels::win32
