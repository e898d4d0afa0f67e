// The rules every desktop backend follows when it mirrors a model onto a widget, checked once
// here rather than through each toolkit.
#include "platform/ui/mirror_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvels {
namespace {

// What the widget was told, as "-index" for a removal and "+entry" for an addition.
std::vector<std::string> Mirror(const std::vector<std::string>& model,
                                std::vector<std::string>& shown) {
  // The ComboBox is the model side. The callbacks only record, so any change to shown is made by
  // MirrorListEntries itself, and the caller can compare it with the model afterwards.
  ComboBox list;
  for (const std::string& entry : model) list.AddItem(entry);
  std::vector<std::string> calls;
  MirrorListEntries(
      list, shown, [&](std::size_t index) { calls.push_back("-" + std::to_string(index)); },
      [&](const std::string& entry) { calls.push_back("+" + entry); });
  return calls;
}

// Removals run from the last entry down, so the indices still to be removed stay valid. For a, b,
// c becoming a, c the first difference is index 1: entries 2 and 1 go, then c is added again,
// although c was shown before.
TEST(MirrorListEntries, RenewsOnlyFromTheFirstDifferenceOn) {
  const struct {
    const char* what;
    std::vector<std::string> shown;
    std::vector<std::string> model;
    std::vector<std::string> calls;
  } cases[] = {
      {"the first fill", {}, {"a", "b"}, {"+a", "+b"}},
      {"nothing changed", {"a", "b"}, {"a", "b"}, {}},
      {"one added at the end", {"a", "b"}, {"a", "b", "c"}, {"+c"}},
      {"the last removed", {"a", "b", "c"}, {"a", "b"}, {"-2"}},
      {"one removed in the middle", {"a", "b", "c"}, {"a", "c"}, {"-2", "-1", "+c"}},
      {"the first renamed", {"a", "b"}, {"x", "b"}, {"-1", "-0", "+x", "+b"}},
      {"all gone", {"a", "b"}, {}, {"-1", "-0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> shown = c.shown;
    EXPECT_EQ(Mirror(c.model, shown), c.calls);
    EXPECT_EQ(shown, c.model);
  }
}

// Equal ends count as not reversed and give 1.
TEST(ScrollDirection, NegatedWhenMinIsTheLargerEnd) {
  const struct {
    int16_t min;
    int16_t max;
    int direction;
  } cases[] = {{96, 4, -1}, {4, 96, 1}, {5, 5, 1}};
  for (const auto& c : cases) {
    VScrollBar bar;
    // The value 5 lies within each range of the table, so only the order of the ends differs
    // between cases.
    bar.SetValue(5);
    bar.SetRange(c.min, c.max);
    EXPECT_EQ(ScrollDirection(bar), c.direction) << c.min << " to " << c.max;
  }
}

// With a line height of 13 the limit is 26: 25.9 still keeps one line, exactly 26.0 does not.
// Auto-sizing wins over any height, as 200 shows.
TEST(KeepsOneLine, BelowTwoLinesOrAutoSized) {
  EXPECT_TRUE(KeepsOneLine(false, 13.0, 13.0));
  EXPECT_TRUE(KeepsOneLine(false, 25.9, 13.0));
  EXPECT_FALSE(KeepsOneLine(false, 26.0, 13.0));
  EXPECT_TRUE(KeepsOneLine(true, 200.0, 13.0));
}

}  // namespace
}  // namespace quorvels
