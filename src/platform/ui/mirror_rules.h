#pragma once
// What every desktop backend does the same when it mirrors a control's model onto a real
// widget: the scroll bar's direction, the list's entries, the one-line label.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/combo_box.h"
#include "platform/ui/vscroll_bar.h"

namespace quorvels {

// A toolkit shows a bar's minimum at the top, as the model shows its Min; when Min is the
// larger end the toolkit's scale runs negated (-1), so that up still moves toward Min.
int ScrollDirection(const VScrollBar& bar);

// Brings a widget's entries, `shown`, to the list's: the entries from the first difference on
// are removed from the end (`remove` gets the index of each) and the list's own added in order
// (`add`). Entries come and go one at a time, so this renews only what changed.
void MirrorListEntries(const ComboBox& list, std::vector<std::string>& shown,
                       const std::function<void(std::size_t index)>& remove,
                       const std::function<void(const std::string& entry)>& add);

// A label one line high keeps its line, cut at its edge, rather than wrap out of sight; an
// auto-sized one is as wide as its caption and never wraps.
bool KeepsOneLine(bool auto_size, double height_px, double line_height_px);

}  // namespace quorvels
