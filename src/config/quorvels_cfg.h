#pragma once
// The configuration dialog quorvelsCfg: nine setting bars, the clear-screen list, the scheme
// catalog and a live preview, placed over Display Properties. Every change goes into the
// shared settings at once; only OK and the scheme buttons write the store.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/cfg_layout.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/command_button.h"
#include "platform/ui/control_group.h"
#include "platform/ui/form.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/system_change.h"
#include "platform/ui/vscroll_bar.h"
#include "settings/app.h"
#include "settings/window_titles.h"

namespace quorvels {

class quorvelsCfg : public Form {
 public:
  explicit quorvelsCfg(App& app);

  // The controls, as a backend mirrors them and a test drives them.
  PictureBox PreviewPic;
  CommandButton OKBtn;
  CommandButton CancelBtn;
  CommandButton TestBtn;
  Label Label1, Label2, Label3, Label4, Label5, Label6, Label7;
  ComboBox SchemeList;
  CommandButton SaveSchemeBtn;
  CommandButton DeleteSchemeBtn;
  ComboBox ClearFreqList;
  Label Credits;
  std::array<Label, cfg_layout::kSettingCount> SettingTitle;
  std::array<Label, cfg_layout::kSettingCount> SettingLbl;
  std::array<VScrollBar, cfg_layout::kSettingCount> SettingScrl;
  std::array<Label, cfg_layout::kSettingCount> SettingRange;
  // The framed groups, by their headings; the size, graininess and depth boxes sit inside
  // the Quorvels one.
  ControlGroup QuorvelsBox, SizeBox, GrainBox, DepthBox, BordersBox;

  // Which control has the focus; the backend reports focus changes here.
  KeyboardFocus& Keyboard() { return keyboard_; }

 protected:
  void OnLoad() override;
  void OnActivate() override;
  void OnKeyDown(int16_t key_code, int16_t shift) override;
  void OnKeyPress(int16_t ascii) override;
  void OnUnload() override;

 private:
  // Window (quorvels_cfg.cpp).
  void SetUpControls();
  void SetUpGroups();
  void ShowControls();
  void DrawFrames();
  void PlaceOverDisplayProperties();
  void OKBtnClick();
  void CancelBtnClick();
  void TestBtnClick();
  // Runs a write of the store; when the store refuses it, shows the reason (which names the
  // file) in an error box with this title and gives false. The handlers write all or nothing,
  // so the dialog can simply stay as it was.
  bool StoreOrExplain(const char* title, const std::function<void()>& write);

  // Setting controls (setting_controls.cpp).
  void SettingScrlChange(int i);
  void SettingScrlGotFocus(int i);
  void SettingScrlLostFocus(int i);
  void SettingScrlKeyPress(int i, int16_t ascii);
  void ClearFreqListClick();
  void OpenBoundRanges();
  void SetBoundBarsFromSettings();

  // Scheme catalog (scheme_list.cpp).
  void FillSchemeList();
  void SelectSchemeByName(const std::string& name);
  void SchemeListClick();
  // The listed defaults the store does not hold yet, as writes of one batch.
  std::vector<SettingChange> UnsavedDefaults();
  void SaveSchemeBtnClick();
  void DeleteSchemeBtnClick();
  const std::string& SchemeCodeAt(int32_t index) const;

  App& app_;
  KeyboardFocus keyboard_;
  int32_t caption_height_ = 0;

  WindowHandle ParentWnd = 0;
  bool PreviewStarted = false;
  int32_t LastDigitTick = 0;
  int32_t TypedValue = 0;
  bool LoadingScheme = false;
  // Scheme codes by index from 1 (index k at SchemeData[k - 1]); only ever appended to.
  std::vector<std::string> SchemeData;
  // Display Properties disabled while the dialog is open: enabled again at unload, or when
  // the dialog goes on any other way out. Last, so that it goes first.
  SystemChange parent_disabled_;
};

}  // namespace quorvels
