#pragma once
// What assistive tools (screen readers, through oleacc) read of a form: the form's client as
// a dialog named by its caption, and each of its controls as a simple element of it, with its
// role, name, value and access key, as the form's controls describe them (AccessibleItem).
// Handed out for WM_GETOBJECT; it outlives the form while a tool holds it, and answers
// nothing once the form's controls are gone (Disconnect).
#include <string>
#include <vector>

#include "platform/win32/win_api.h"
// After windows.h, which it needs.
#include <oleacc.h>

namespace quorvels::win32 {

class FormControls;

// One element under the form, as the form's controls describe it.
struct AccessibleItem {
  long role = ROLE_SYSTEM_STATICTEXT;
  std::wstring name;
  std::wstring value;
  std::wstring description;
  std::wstring shortcut;  // "Alt+D"
  HWND window = nullptr;  // its place, focus and state
};

class FormAccessible final : public IAccessible {
 public:
  FormAccessible(FormControls& host, HWND form);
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
  // The element a child id names: the form itself (CHILDID_SELF) or one of its items.
  enum class Target { kForm, kItem, kNone };
  Target Resolve(const VARIANT& child, AccessibleItem& item) const;
  HRESULT Text(const VARIANT& child, std::wstring AccessibleItem::*field, BSTR* out) const;

  LONG references_ = 1;
  FormControls* host_;
  HWND form_;
};

}  // namespace quorvels::win32
