// The scheme catalog of quorvelsCfg: the list filled from the store (or the default schemes),
// choosing a scheme, and the Save and Delete buttons with their messages.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/same_name.h"
#include "base/text_number.h"
#include "config/quorvels_cfg.h"
#include "config/scheme_catalog.h"

namespace quorvels {
namespace {

constexpr std::size_t kBoundBars = cfg_layout::kSettingCount - cfg_layout::kFirstBoundBar;

// The scroll bar of bound b (0 MinSize .. 5 MaxContrast).
std::size_t BoundBar(std::size_t b) {
  return static_cast<std::size_t>(cfg_layout::kFirstBoundBar) + b;
}
// What ReadSetting gives for a scheme that is listed but not stored yet.
constexpr const char* kMissing = "x";

constexpr const char* kNamePrompt = "Please enter a name for this scheme";
constexpr const char* kNameTitle = "New quorvel scheme";
constexpr const char* kInvalidNameTitle = "Invalid Scheme Name";
constexpr const char* kSchemeNotSavedTitle = "Scheme not saved";
constexpr const char* kSchemeNotDeletedTitle = "Scheme not deleted";

}  // namespace

const std::string& quorvelsCfg::SchemeCodeAt(int32_t index) const {
  return SchemeData.at(static_cast<std::size_t>(index) - 1);
}

void quorvelsCfg::FillSchemeList() {
  bool found = false;
  int32_t count = 0;
  int32_t widest = 0;
  if (auto values = app_.store.OpenForEnumeration(kStoreApplication, kStoreSection)) {
    Desktop& desktop = platform().desktop;
    const int32_t scroll_width = desktop.GetSystemMetrics(SystemMetric::kVScrollWidth);
    const double twips_per_pixel = desktop.Screen().twips_per_pixel_x;
    for (int j = 0; j < values->Count(); ++j) {
      EnumeratedValue value;
      if (!values->Value(j, value)) continue;
      // Settings share the section; a scheme's value is its 14-character code.
      if (IsSettingName(value.name) || value.byte_count != kSchemeValueBytes) continue;
      found = true;
      ++count;
      SchemeList.AddItem(value.name);
      const double w = platform().dialogs.TextWidthTwips(value.name) / twips_per_pixel;
      if (w > widest) widest = RoundToInt32(w);
      SchemeList.SetItemData(SchemeList.ListCount() - 1, count);
      SchemeData.push_back(value.data.substr(0, kSchemeCodeLength));
    }
    SchemeList.SetDroppedWidth(scroll_width + widest + 2);
  }
  if (found) return;
  SchemeData.clear();
  for (std::size_t k = 0; k < kDefaultSchemes.size(); ++k) {
    SchemeList.AddItem(kDefaultSchemes.at(k).name);
    SchemeList.SetItemData(SchemeList.ListCount() - 1, static_cast<int32_t>(k + 1));
    SchemeData.emplace_back(kDefaultSchemes.at(k).code);
  }
}

void quorvelsCfg::SelectSchemeByName(const std::string& name) {
  SchemeList.SetListIndex(SchemeList.FindStringExact(name));
}

void quorvelsCfg::SchemeListClick() {
  const int selected = SchemeList.ListIndex();
  if (selected == ComboBox::kNoSelection) {
    DeleteSchemeBtn.SetEnabled(false);
    return;
  }
  const int32_t k = SchemeList.ItemData(selected);
  if (k < 1 || static_cast<std::size_t>(k) > SchemeData.size()) return;
  const std::string code = SchemeCodeAt(k);
  LoadingScheme = true;
  OpenBoundRanges();
  for (std::size_t b = 0; b < kBoundBars; ++b) {
    VScrollBar& bar = SettingScrl.at(BoundBar(b));
    const double v = SchemeField(code, static_cast<int>(b));
    // Each bar is judged by its range as the bars set before it have left it.
    if (v >= bar.LowerEnd() && v <= bar.UpperEnd()) {
      bar.SetValue(RoundToInt16(v));
    } else {
      bar.SetValue(b % 2 == 0 ? bar.LowerEnd() : bar.UpperEnd());
    }
  }
  LoadingScheme = false;
  DeleteSchemeBtn.SetEnabled(true);
}

// A listed default that the store does not hold yet is written under its name, so the store
// keeps every listed scheme once it holds any. The writes go into the same batch as the
// scheme's own change, so a failing store cannot keep only some of the defaults.
std::vector<SettingChange> quorvelsCfg::UnsavedDefaults() {
  SettingsStore& store = app_.store;
  std::vector<SettingChange> changes;
  for (int i = 0; i < SchemeList.ListCount(); ++i) {
    const std::string& name = SchemeList.List(i);
    if (store.ReadSetting(kStoreApplication, kStoreSection, name, kMissing) == kMissing) {
      changes.push_back({name, SchemeCodeAt(SchemeList.ItemData(i))});
    }
  }
  return changes;
}

void quorvelsCfg::SaveSchemeBtnClick() {
  Dialogs& dialogs = platform().dialogs;
  if (SchemeData.size() + 1 >= kSchemeIndexLimit) {
    dialogs.MessageBox(
        "I'm sorry. Only 2000 schemes can be saved. Please delete some other schemes before "
        "saving new ones.",
        "Too many schemes", kMsgBoxExclamationOk);
    return;
  }
  std::string name;
  while (name.empty()) {
    name = TrimBlanks(dialogs.InputBox(kNamePrompt, kNameTitle));
    if (name.empty()) return;  // also Cancel
    if (IsSettingName(name)) {
      dialogs.MessageBox("I'm sorry, but " + name +
                             " is a reserved name. Please enter a different name for this scheme.",
                         kInvalidNameTitle, kMsgBoxExclamationOk);
      name.clear();
    }
    const std::size_t length = CharacterCount(name);
    if (length > kSchemeNameLimit) {
      dialogs.MessageBox("Scheme names are limited to 100 characters.\r\nThe name you entered is " +
                             std::to_string(length) +
                             " characters long. Please enter a shorter name for this scheme.",
                         kInvalidNameTitle, kMsgBoxExclamationOk);
      name.clear();
    }
    for (int i = 0; i < SchemeList.ListCount() && !name.empty(); ++i) {
      if (SameName(SchemeList.List(i), name)) {
        dialogs.MessageBox(
            "This name has already been used. Please enter a different name for this scheme.",
            "Duplicate name", kMsgBoxExclamationOk);
        name.clear();
      }
    }
  }

  std::array<int16_t, kBoundBars> bounds{};
  for (std::size_t b = 0; b < bounds.size(); ++b) {
    bounds.at(b) = SettingScrl.at(BoundBar(b)).Value();
  }
  const std::string code = SchemeCode(bounds);
  const bool stored = StoreOrExplain(kSchemeNotSavedTitle, [&] {
    std::vector<SettingChange> changes = UnsavedDefaults();
    changes.push_back({name, code});
    app_.store.ApplyChanges(kStoreApplication, kStoreSection, changes);
  });
  if (!stored) return;  // the list and the table stay as they were
  SchemeData.push_back(code);
  const auto k = static_cast<int32_t>(SchemeData.size());
  SchemeList.AddItem(name);
  SchemeList.SetItemData(SchemeList.ListCount() - 1, k);
  SchemeList.SetListIndex(SchemeList.ListCount() - 1);
}

void quorvelsCfg::DeleteSchemeBtnClick() {
  const int selected = SchemeList.ListIndex();
  if (selected == ComboBox::kNoSelection) return;
  std::string text;
  if (SchemeList.ListCount() == 1) {
    text =
        "Deleting this last scheme will actually make the default schemes come back the next "
        "time this Configuration Screen is shown. To avoid this, save at least one new scheme "
        "before exiting the Configuration Screen.\r\n\r\n";
  }
  const int32_t answer = platform().dialogs.MessageBox(
      text + "Do you really want to delete this scheme?", "Confirm Delete", kMsgBoxQuestionYesNo);
  if (answer != kMsgBoxAnswerYes) return;
  const bool stored = StoreOrExplain(kSchemeNotDeletedTitle, [&] {
    std::vector<SettingChange> changes = UnsavedDefaults();
    changes.push_back({SchemeList.List(selected), std::nullopt});
    app_.store.ApplyChanges(kStoreApplication, kStoreSection, changes);
  });
  if (!stored) return;  // the entry stays listed and chosen
  // The code stays in SchemeData, unreachable, so indexes are never reused.
  SchemeList.RemoveItem(selected);
  DeleteSchemeBtn.SetEnabled(false);
}

}  // namespace quorvels
