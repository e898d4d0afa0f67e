/*
 * Keeps the entries and the selected index in step, and reports each change to the observer once
 * both are settled. Invalid indexes throw before anything is modified.
 */
#include "platform/ui/combo_box.h"

#include <algorithm>
#include <stdexcept>

#include "base/same_name.h"

namespace quorvels {
namespace {}  // namespace

void ComboBox::AddItem(std::string text) {
  entries_.push_back({std::move(text), 0});
  Changed();
}

void ComboBox::RemoveItem(int i) {
  const std::size_t at = Index(i);
  // Index turns a negative i into the largest size_t, so this one test rejects both ends.
  if (at >= entries_.size()) throw std::out_of_range("no such list entry");
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  if (list_index_ == i) {
    list_index_ = kNoSelection;
  } else if (list_index_ > i) {
    // Follows the selected entry as it shifts down: with 3 selected, removing 1 leaves 2.
    --list_index_;
  }
  Changed();
}

void ComboBox::SetItemData(int i, int32_t data) {
  entries_.at(Index(i)).data = data;
  Changed();
}

void ComboBox::SetListIndex(int i) {
  if (i < kNoSelection || i >= ListCount()) throw std::out_of_range("no such list entry");
  list_index_ = i;
  Changed();
  // Runs last, so the handler already sees the new selection and an updated observer.
  if (on_click_) on_click_();
}

std::string ComboBox::Text() const {
  return list_index_ == kNoSelection ? std::string() : List(list_index_);
}

int ComboBox::FindStringExact(std::string_view text) const {
  for (int i = 0; i < ListCount(); ++i) {
    if (SameName(List(i), text)) return i;
  }
  return kNoSelection;
}

void ComboBox::SetDroppedWidth(int32_t pixels) {
  dropped_width_ = pixels;
  Changed();
}

}  // namespace quorvels
