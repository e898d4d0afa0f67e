/*
 * Compares a model with its widget to settle scroll sign, list edits and label wrapping.
 */
#include "platform/ui/mirror_rules.h"

namespace quorvels {

int ScrollDirection(const VScrollBar& bar) { return bar.Min() > bar.Max() ? -1 : 1; }

void MirrorListEntries(const ComboBox& list, std::vector<std::string>& shown,
                       const std::function<void(std::size_t index)>& remove,
                       const std::function<void(const std::string& entry)>& add) {
  const auto count = static_cast<std::size_t>(list.ListCount());
  std::size_t same = 0;
  // With a, b, c shown and a, x, c listed, same stops at 1: indexes 2 and 1 are removed, then x
  // and c added.
  while (same < shown.size() && same < count &&
         shown.at(same) == list.List(static_cast<int>(same))) {
    ++same;
  }
  while (shown.size() > same) {
    shown.pop_back();
    remove(shown.size());
  }
  for (std::size_t i = same; i < count; ++i) {
    shown.push_back(list.List(static_cast<int>(i)));
    add(shown.back());
  }
}

bool KeepsOneLine(bool auto_size, double height_px, double line_height_px) {
  // At a line height of 16, 31 pixels keep one line and 32 do not.
  return auto_size || height_px < 2.0 * line_height_px;
}

}  // namespace quorvels
