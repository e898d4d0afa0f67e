#pragma once
// A drop-down list without typing. Each entry carries a 32-bit tag (its item data). Setting
// or clearing the selection runs the selection handler every time, even when the selection
// stays the same; removing entries never runs it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"

namespace quorvels {

class ComboBox : public Control {
 public:
  static constexpr int kNoSelection = -1;

  // Appends an entry with tag 0.
  void AddItem(std::string text);
  // Removes entry i (std::out_of_range when there is none). Removing the selected entry leaves
  // no selection; removing one above it keeps the same entry selected.
  void RemoveItem(int i);
  int ListCount() const { return static_cast<int>(entries_.size()); }
  const std::string& List(int i) const { return entries_.at(Index(i)).text; }
  int32_t ItemData(int i) const { return entries_.at(Index(i)).data; }
  void SetItemData(int i, int32_t data);

  // The selected entry, or kNoSelection.
  int ListIndex() const { return list_index_; }
  // i from kNoSelection to ListCount() - 1, else std::out_of_range. Runs the selection handler.
  void SetListIndex(int i);
  // The selected entry's text, or "" when none is selected.
  std::string Text() const;

  // Index of the first entry equal to text when letter case is ignored; kNoSelection if none.
  int FindStringExact(std::string_view text) const;

  // Width of the open list in pixels. A backend never shows it narrower than the box.
  void SetDroppedWidth(int32_t pixels);
  int32_t DroppedWidth() const { return dropped_width_; }

  void OnClick(std::function<void()> handler) { on_click_ = std::move(handler); }
  // The user picks entry i.
  void Choose(int i) { SetListIndex(i); }

 private:
  struct Entry {
    std::string text;
    int32_t data = 0;
  };
  static std::size_t Index(int i) { return static_cast<std::size_t>(i < 0 ? -1 : i); }

  std::vector<Entry> entries_;
  int list_index_ = kNoSelection;
  int32_t dropped_width_ = 0;
  std::function<void()> on_click_;
};

}  // namespace quorvels
