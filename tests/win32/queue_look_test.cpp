// When the pump between steps looks at the message queue: always when something of ours is
// owed to it, otherwise once per millisecond of the counter.
#include "platform/win32/queue_look.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorvels::win32 {
namespace {

constexpr int64_t kPerMs = 10'000;  // a 10 MHz counter, Windows' usual

TEST(QueueLookTest, FirstLookIsAlwaysDue) {
  EXPECT_TRUE(QueueLook(kPerMs).Due(0));
  EXPECT_TRUE(QueueLook(kPerMs).Due(123'456'789));
}

TEST(QueueLookTest, SkipsOnlyWithinAMillisecondOfTheLastLook) {
  const struct {
    int64_t now;
    bool due;
  } cases[] = {
      {1'000'000, false},      // the same instant
      {1'000'000 + 1, false},  // just after
      {1'000'000 + kPerMs - 1, false},
      {1'000'000 + kPerMs, true},  // a millisecond later
      {1'000'000 + 50 * kPerMs, true},
      {1'000'000 - 1, true},  // the counter went back: no skip can be trusted
  };
  for (const auto& c : cases) {
    QueueLook look(kPerMs);
    look.Looked(1'000'000);
    EXPECT_EQ(look.Due(c.now), c.due) << "now " << c.now;
  }
}

TEST(QueueLookTest, WhatIsOwedIsLookedForAtOnceAndOnlyOnce) {
  QueueLook look(kPerMs);
  look.Looked(0);
  look.Owe();
  EXPECT_TRUE(look.Due(1)) << "a posted call waits for no millisecond";
  look.Looked(1);
  EXPECT_FALSE(look.Due(2)) << "the look paid what was owed";
}

TEST(QueueLookTest, ACounterSlowerThanAMillisecondLooksEveryTime) {
  // A frequency below 1 kHz gives 0 counts per millisecond: every count is a millisecond.
  QueueLook look(0);
  look.Looked(5);
  EXPECT_FALSE(look.Due(5));
  EXPECT_TRUE(look.Due(6));
}

}  // namespace
}  // namespace quorvels::win32
