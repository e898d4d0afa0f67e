/*
 * Builds the configuration dialog, fills it from the store, runs the live preview inside it and
 * writes the choices back. The constructor gives the controls their starting look, groups them and
 * hands them to the backend. OnLoad then loads the stored settings into the bars and lists and
 * places the window before showing it. The first activation starts the preview, which works from
 * the same App as the dialog, so both share its settings. One index i ties together the setting
 * table, the layout rows, the bars and their labels, so these must keep the same order. OK stores
 * everything as one batch and unloads only when that succeeded.
 */
#include "config/quorvels_cfg.h"

#include <cctype>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "config/scheme_catalog.h"
#include "platform/raster/draw_edge.h"
#include "platform/ui/control_host.h"
#include "render/random_back_color.h"
#include "render/run_pattern.h"
#include "saver/saver_modes.h"
#include "settings/load_settings.h"

namespace quorvels {
namespace {

// Expands to one Label(dialogs) for each index; the index itself is discarded and only sets the
// count. Each label is built directly in its array element, so Label needs no default constructor,
// copy or move.
template <std::size_t... I>
std::array<Label, sizeof...(I)> MakeLabels(Dialogs& dialogs, std::index_sequence<I...>) {
  return {((void)I, Label(dialogs))...};
}

std::array<Label, cfg_layout::kSettingCount> SettingLabels(Dialogs& dialogs) {
  return MakeLabels(dialogs, std::make_index_sequence<cfg_layout::kSettingCount>());
}

void Place(Control& control, const TwipRect& at) {
  control.Move(at.left, at.top, at.width, at.height);
}

// A caption as read aloud: without its access-key mark and its closing colon.
std::string PlainCaption(std::string_view caption) {
  // Every '&' is dropped, but only one colon, and only at the very end: "Mi&nimum:" becomes
  // "Minimum". An empty caption stays empty.
  std::string plain;
  for (const char c : caption) {
    if (c != '&') plain.push_back(c);
  }
  if (!plain.empty() && plain.back() == ':') plain.pop_back();
  return plain;
}

// The position in this list is the setting's value: OnLoad selects entry ClearFreq and OKBtnClick
// stores the selected index, so 0 is "Never" and 5 is "Always". Reordering the entries would
// change the meaning of values already stored.
constexpr std::array<const char*, 6> kClearFreqChoices{"Never",        "Rarely",     "Seldom",
                                                       "Occasionally", "Frequently", "Always"};

// Titles name what went wrong, as the scheme buttons' own message boxes do.
constexpr const char* kSettingsNotSavedTitle = "Settings not saved";

constexpr const char* kCreditsText =
    "Quorvels Screensaver\r\nfor Velmo4 Theme\r\n\r\nWhile the screensaver is running, press "
    "Control+K to save a copy of the screen to the clipboard.";

}  // namespace

// The Form base is built first, which gives PreviewPic a window to sit in. The three steps in the
// body depend on their order: SetUpGroups reads the heading captions that SetUpControls sets, and
// ShowControls passes on controls that are already placed, named and grouped.
quorvelsCfg::quorvelsCfg(App& app)
    : Form(app.platform, app.forms, WindowStyle::kFixedDialog, ScaleMode::kTwips),
      PreviewPic(app.platform, hwnd()),
      Label1(app.platform.dialogs),
      Label2(app.platform.dialogs),
      Label3(app.platform.dialogs),
      Label4(app.platform.dialogs),
      Label5(app.platform.dialogs),
      Label6(app.platform.dialogs),
      Label7(app.platform.dialogs),
      Credits(app.platform.dialogs),
      SettingTitle(SettingLabels(app.platform.dialogs)),
      SettingLbl(SettingLabels(app.platform.dialogs)),
      SettingRange(SettingLabels(app.platform.dialogs)),
      app_(app) {
  SetUpControls();
  SetUpGroups();
  ShowControls();
}

// The dialog as it stands before its load handler runs.
void quorvelsCfg::SetUpControls() {
  Desktop& desktop = platform().desktop;
  const ColorRef face = desktop.GetSysColor(SystemColor::kButtonFace);
  const ColorRef window = desktop.GetSysColor(SystemColor::kWindowBackground);
  const ColorRef text = desktop.GetSysColor(SystemColor::kWindowText);

  SetCaption(kConfigureTitle);
  SetBackColor(face);
  // The layout fills the client area; the frame and caption come on top of it.
  Move(cfg_layout::kHomeLeft, cfg_layout::kHomeTop, cfg_layout::kClientWidth,
       cfg_layout::kClientHeight);
  // The first Move gave the whole window the client size, so the client area came out smaller by
  // the frame and caption. Adding that shortfall gives 2 * wanted - actual: if a 5475 wide window
  // leaves 5385 inside, the new width is 10950 - 5385 = 5565, which is 5475 plus the 90 of frame.
  Move(cfg_layout::kHomeLeft, cfg_layout::kHomeTop, 2 * cfg_layout::kClientWidth - ScaleWidth(),
       2 * cfg_layout::kClientHeight - ScaleHeight());

  const TwipRect& pic = cfg_layout::kPreviewPic;
  PreviewPic.Move(pic.left, pic.top, pic.width, pic.height);
  PreviewPic.SetForeColor(text);
  PreviewPic.SetAccessibleName("Preview");

  const std::pair<CommandButton*, const char*> buttons[] = {{&OKBtn, "OK"},
                                                            {&CancelBtn, "Cancel"},
                                                            {&TestBtn, "&Test"},
                                                            {&SaveSchemeBtn, "Sa&ve Scheme"},
                                                            {&DeleteSchemeBtn, "De&lete Scheme"}};
  // Each button also joins keyboard_, which receives the form's keys through OnKeyDown and
  // OnKeyPress. A button added to the dialog needs an entry in this table as well as a place and a
  // click handler below.
  for (const auto& [button, caption] : buttons) {
    button->SetCaption(caption);
    keyboard_.AddButton(*button);
  }
  Place(OKBtn, cfg_layout::kOKBtn);
  Place(CancelBtn, cfg_layout::kCancelBtn);
  Place(TestBtn, cfg_layout::kTestBtn);
  Place(SaveSchemeBtn, cfg_layout::kSaveSchemeBtn);
  Place(DeleteSchemeBtn, cfg_layout::kDeleteSchemeBtn);
  OKBtn.SetDefault(true);
  CancelBtn.SetCancel(true);
  DeleteSchemeBtn.SetEnabled(false);

  struct Caption {
    Label* label;
    const char* text;
    const TwipRect* at;
    bool auto_size;
  };
  // The headings that lie across a frame's edge carry a blank on each side, which keeps the etched
  // line off the letters; SetUpGroups trims these blanks for the group names. Credits stays empty
  // until OnLoad gives it its text.
  const Caption captions[] = {
      {&Label4, " Quorvels ", &cfg_layout::kLabel4, true},
      {&Label1, Setting(SettingId::kScheme).label, &cfg_layout::kLabel1, false},
      {&Label5, " Size ", &cfg_layout::kLabel5, true},
      {&Label6, " Graininess ", &cfg_layout::kLabel6, true},
      {&Label7, " Color Depth ", &cfg_layout::kLabel7, true},
      {&Label2, Setting(SettingId::kClearFreq).label, &cfg_layout::kLabel2, false},
      {&Label3, " Borders ", &cfg_layout::kLabel3, true},
      {&Credits, "", &cfg_layout::kCredits, false},
  };
  for (const Caption& c : captions) {
    c.label->SetBackColor(face);
    c.label->SetForeColor(text);
    c.label->SetCaption(c.text);
    Place(*c.label, *c.at);
    c.label->SetAutoSize(c.auto_size);
  }
  Credits.SetBorder(true);

  Place(SchemeList, cfg_layout::kSchemeList);
  Place(ClearFreqList, cfg_layout::kClearFreqList);
  SchemeList.OnClick([this] { SchemeListClick(); });
  ClearFreqList.OnClick([this] { ClearFreqListClick(); });
  OKBtn.OnClick([this] { OKBtnClick(); });
  CancelBtn.OnClick([this] { CancelBtnClick(); });
  TestBtn.OnClick([this] { TestBtnClick(); });
  SaveSchemeBtn.OnClick([this] { SaveSchemeBtnClick(); });
  DeleteSchemeBtn.OnClick([this] { DeleteSchemeBtnClick(); });

  // Here i serves as bar number, row number and SettingId at once.
  for (int i = 0; i < cfg_layout::kSettingCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    const cfg_layout::SettingRow& row = cfg_layout::kSettingRows.at(at);
    const cfg_layout::BarStart start = cfg_layout::StartOfBar(i);
    Label& title = SettingTitle.at(at);
    title.SetBackColor(face);
    title.SetForeColor(text);
    title.SetCaption(Setting(static_cast<SettingId>(i)).label);
    Place(title, row.title_at);

    Label& value = SettingLbl.at(at);
    value.SetBorder(true);
    value.SetAlignment(Alignment::kCenter);
    value.SetBackColor(window);
    value.SetForeColor(text);
    value.SetCaption(std::to_string(start.value));
    Place(value, row.value_at);
    // The value label takes no input itself, so a click on it moves the focus to its bar. The
    // index is captured by value because the handler runs long after this loop has ended.
    value.OnClick([this, at] { keyboard_.SetFocus(SettingScrl.at(at)); });

    VScrollBar& bar = SettingScrl.at(at);
    // The starting value and range are set before OnChange is connected below, so they do not run
    // SettingScrlChange while the dialog is still being built.
    bar.SetValue(start.value);
    // The upper bound goes in first, as the bar's Min, so that larger values are at the top. Bar
    // 3, for example, gets Min 96, the starting value of its partner bar 4, and its own setting's
    // low as Max.
    bar.SetRange(start.upper, start.lower);
    bar.SetSmallChange(1);
    bar.SetLargeChange(row.large_change);
    Place(bar, row.bar_at);
    bar.OnChange([this, i] { SettingScrlChange(i); });
    bar.OnGotFocus([this, i] { SettingScrlGotFocus(i); });
    bar.OnLostFocus([this, i] { SettingScrlLostFocus(i); });
    bar.OnKeyPress([this, i](int16_t ascii) { SettingScrlKeyPress(i, ascii); });

    Label& range = SettingRange.at(at);
    range.SetBackColor(face);
    range.SetForeColor(text);
    // The text and the shown range give the smaller end first, the reverse of the bar's own Min
    // and Max.
    range.SetCaption("(" + std::to_string(start.lower) + " - " + std::to_string(start.upper) + ")");
    bar.SetShownRange(start.lower, start.upper);
    Place(range, row.range_at);
  }
}

// What a screen reader hears: each frame is a named group, and each bar is named for what
// it sets, since three bars share each of the captions "Minimum:" and "Maximum:".
void quorvelsCfg::SetUpGroups() {
  struct Group {
    ControlGroup* group;
    ControlGroup* inside;
    const Label* heading;
    const TwipRect* at;
  };
  const Group groups[] = {{&QuorvelsBox, nullptr, &Label4, &cfg_layout::kQuorvelsBox},
                          {&SizeBox, &QuorvelsBox, &Label5, &cfg_layout::kSizeBox},
                          {&GrainBox, &QuorvelsBox, &Label6, &cfg_layout::kGrainBox},
                          {&DepthBox, &QuorvelsBox, &Label7, &cfg_layout::kDepthBox},
                          {&BordersBox, nullptr, &Label3, &cfg_layout::kBordersBox}};
  // The group's name is its heading without the padding, so " Size " gives "Size". A null inside
  // marks a group at the top level; the other three are nested in QuorvelsBox.
  for (const Group& g : groups) {
    g.group->SetCaption(TrimBlanks(g.heading->Caption()));
    g.group->SetGroup(g.inside);
    Place(*g.group, *g.at);
  }
  for (Control* member : std::initializer_list<Control*>{&Label4, &Label1, &SchemeList,
                                                         &SaveSchemeBtn, &DeleteSchemeBtn}) {
    member->SetGroup(&QuorvelsBox);
  }
  Label5.SetGroup(&SizeBox);
  Label6.SetGroup(&GrainBox);
  Label7.SetGroup(&DepthBox);
  Label3.SetGroup(&BordersBox);
  // Bar i's group: the bound pairs by three, Wiggliness and Smoothness in Borders.
  const std::array<ControlGroup*, cfg_layout::kSettingCount> bar_groups{
      nullptr,   &BordersBox, &BordersBox, &SizeBox, &SizeBox,
      &GrainBox, &GrainBox,   &DepthBox,   &DepthBox};
  // A bar shares its group with its title, value and range labels. Bar 0 has none, as its row lies
  // above the Borders frame.
  for (std::size_t i = 0; i < SettingScrl.size(); ++i) {
    ControlGroup* group = bar_groups.at(i);
    for (Control* c : std::initializer_list<Control*>{&SettingTitle.at(i), &SettingLbl.at(i),
                                                      &SettingScrl.at(i), &SettingRange.at(i)}) {
      c->SetGroup(group);
    }
    // The title from the table becomes the accessible name. From bar 3 on the group's caption is
    // put in front, so those bars must have a non-null entry in bar_groups and a title that is not
    // empty. The cast to unsigned char is there because tolower is undefined for negative char
    // values.
    std::string caption = PlainCaption(kSettingTable.at(i).label);
    if (i >= static_cast<std::size_t>(cfg_layout::kFirstBoundBar)) {
      // "Size minimum": the group first, as the frame reads.
      caption.front() =
          static_cast<char>(std::tolower(static_cast<unsigned char>(caption.front())));
      caption.insert(0, group->Caption() + " ");
    }
    SettingScrl.at(i).SetAccessibleName(caption);
    // These links tie the two labels to their bar, which is why ShowControls adds them without
    // naming a control.
    SettingLbl.at(i).SetShows(LabelShows::kValueOf, &SettingScrl.at(i));
    SettingRange.at(i).SetShows(LabelShows::kRangeOf, &SettingScrl.at(i));
  }
}

// A backend with widgets of its own shows the controls; they take the focus in this order:
// the main buttons, the left column from the top, then the right column.
void quorvelsCfg::ShowControls() {
  // Without a peer, or with a peer that hosts no controls, nothing is added and the control
  // objects work on their own.
  ControlHost* host = peer() != nullptr ? peer()->Controls() : nullptr;
  if (host == nullptr) return;
  host->SetKeyboard(keyboard_);
  host->AddButton(OKBtn);
  host->AddButton(CancelBtn);
  host->AddButton(TestBtn);
  host->AddList(SchemeList);
  host->AddButton(SaveSchemeBtn);
  host->AddButton(DeleteSchemeBtn);
  // The bound bars 3 to 8 end the left column. The right column follows from top to bottom: bar 0,
  // the clear-screen list, then bars 1 and 2.
  for (std::size_t i = 3; i < SettingScrl.size(); ++i) host->AddScrollBar(SettingScrl.at(i));
  host->AddScrollBar(SettingScrl.at(0));
  host->AddList(ClearFreqList);
  host->AddScrollBar(SettingScrl.at(1));
  host->AddScrollBar(SettingScrl.at(2));

  for (Label* heading : {&Label4, &Label5, &Label6, &Label7, &Label3, &Credits}) {
    host->AddLabel(*heading, nullptr);
  }
  // A caption is added together with the control it describes; headings, values and ranges pass
  // null instead.
  host->AddLabel(Label1, &SchemeList);
  host->AddLabel(Label2, &ClearFreqList);
  for (std::size_t i = 0; i < SettingScrl.size(); ++i) {
    host->AddLabel(SettingTitle.at(i), &SettingScrl.at(i));
    host->AddLabel(SettingLbl.at(i), nullptr);
    host->AddLabel(SettingRange.at(i), nullptr);
  }
}

// The order matters: the lists are filled before an entry is selected, the settings are loaded
// before the bars read them, and the caption height is fetched before the placement that uses it.
void quorvelsCfg::OnLoad() {
  PreviewStarted = false;
  caption_height_ = platform().desktop.GetSystemMetrics(SystemMetric::kCaptionHeight);

  // The preview starts from its background colour; the renderer seeds the sequence itself.
  PreviewPic.SetBackColor(RandomBackColor(platform().random));

  DrawFrames();
  FillSchemeList();
  for (const char* choice : kClearFreqChoices) ClearFreqList.AddItem(choice);
  Credits.SetCaption(kCreditsText);

  Settings& s = app_.settings;
  LoadSettings(s, app_.store);
  SettingScrl.at(0).SetValue(s.Speed);
  SettingScrl.at(1).SetValue(s.Wiggliness);
  // This bar counts sweep steps in fives: SweepSteps 50 puts it at 10, and 53 gives 10.6, which
  // rounds to 11. OKBtnClick stores the bar's number, not the step count.
  SettingScrl.at(2).SetValue(RoundToInt16(s.SweepSteps / 5.0));
  ClearFreqList.SetListIndex(s.ClearFreq);

  // A blank stored name means that no scheme was chosen, so no lookup is made and the list keeps
  // no selection.
  if (!TrimBlanks(s.SchemeName).empty()) SelectSchemeByName(s.SchemeName);
  // With no scheme chosen (also when the stored name matches none) the bars show the stored
  // bounds, which are what the preview draws.
  if (SchemeList.ListIndex() == ComboBox::kNoSelection) SetBoundBarsFromSettings();

  PlaceOverDisplayProperties();
  Show();
}

// Controls are placed in twips but DrawEdge works in pixels, so the frames are converted with the
// screen's current twips per pixel.
void quorvelsCfg::DrawFrames() {
  Desktop& desktop = platform().desktop;
  const ScreenInfo screen = desktop.Screen();
  const ColorRef shadow = desktop.GetSysColor(SystemColor::kButtonShadow);
  const ColorRef highlight = desktop.GetSysColor(SystemColor::kButtonHighlight);
  for (const PixelRect& frame : FrameRects(screen.twips_per_pixel_x, screen.twips_per_pixel_y)) {
    DrawEdge(hdc(), frame, EDGE_ETCHED, BF_RECT, shadow, highlight);
  }
}

void quorvelsCfg::PlaceOverDisplayProperties() {
  Desktop& desktop = platform().desktop;
  // The home position comes first, so the dialog has a valid place when no Display Properties
  // window is found or its placement can't be read.
  Move(cfg_layout::kHomeLeft, cfg_layout::kHomeTop);
  ParentWnd = desktop.FindWindow(kDisplayPropertiesTitle);
  if (ParentWnd == 0) return;
  PixelRect normal;
  if (desktop.GetWindowPlacement(ParentWnd, normal)) {
    // At 15 twips per pixel, a parent from x 100 to 500 and a dialog 5600 wide give left = (600 *
    // 15 - 5600) / 2 = 1700. With the parent's top at 100 and a caption of 19, top = (100 + 19 +
    // 35) * 15 = 2310.
    const TwipPoint at = PlaceOver(normal, caption_height_, desktop.Screen(), Width(), Height());
    Move(at.left, at.top);
  }
  // Disabled even when its placement is unknown, and enabled again at unload.
  const WindowHandle parent = ParentWnd;
  parent_disabled_ = SystemChange([&desktop, parent] { desktop.EnableWindow(parent, false); },
                                  [&desktop, parent] { desktop.EnableWindow(parent, true); });
}

void quorvelsCfg::OnActivate() {
  if (PreviewStarted) return;
  // Set before the call because RunPattern does not return while the preview lives; a later
  // activation arrives inside that call and must not start a second one.
  PreviewStarted = true;
  // Returns once the preview's window is gone: the rest of the dialog's life runs inside.
  RunPattern(RenderContextOf(app_), PreviewPic);
}

void quorvelsCfg::OnKeyDown(int16_t key_code, int16_t shift) { keyboard_.KeyDown(key_code, shift); }

void quorvelsCfg::OnKeyPress(int16_t ascii) { keyboard_.KeyPress(ascii); }

void quorvelsCfg::OKBtnClick() {
  // Unload may drop the last outside reference to the dialog, so this one keeps the object alive
  // until the handler has returned. CancelBtnClick does the same.
  const auto keep_alive = shared_from_this();
  std::vector<SettingChange> changes;
  // The nine bars are written under the table's names in table order, followed by the clear
  // frequency and the scheme name.
  for (std::size_t i = 0; i < SettingScrl.size(); ++i) {
    changes.push_back({kSettingTable.at(i).name, std::to_string(SettingScrl.at(i).Value())});
  }
  changes.push_back(
      {Setting(SettingId::kClearFreq).name, std::to_string(ClearFreqList.ListIndex())});
  changes.push_back({Setting(SettingId::kScheme).name, SchemeList.Text()});
  // All eleven or none; when the store refuses, the dialog stays open for a retry or Cancel.
  const bool stored = StoreOrExplain(kSettingsNotSavedTitle, [&] {
    app_.store.ApplyChanges(kStoreApplication, kStoreSection, changes);
  });
  if (stored) Unload();
}

// Only StoreError is turned into a message box and false; any other exception passes through to
// the caller.
bool quorvelsCfg::StoreOrExplain(const char* title, const std::function<void()>& write) {
  try {
    write();
    return true;
  } catch (const StoreError& error) {
    platform().dialogs.MessageBox(error.what(), title, kMsgBoxErrorOk);
    return false;
  }
}

// Writes nothing, so schemes saved or deleted earlier in this dialog stay that way.
void quorvelsCfg::CancelBtnClick() {
  const auto keep_alive = shared_from_this();
  Unload();
}

void quorvelsCfg::TestBtnClick() {
  // The saver's own renderer runs nested in this click until its window closes, with the
  // dialog's live settings.
  LoadSaverWindow(app_);
}

// Gives Display Properties its input back. This also runs when no such window was found, with
// parent_disabled_ still as default-constructed.
void quorvelsCfg::OnUnload() { parent_disabled_.Undo(); }

}  // namespace quorvels
