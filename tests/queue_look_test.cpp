// When the pump between steps looks at the event queue: always when something of ours is owed
// to it, otherwise once per millisecond of the counter.
#include "platform/ui/queue_look.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorvels {
namespace {

constexpr int64_t kPerMs = 10'000;       // a 10 MHz counter, Windows' usual
constexpr int64_t kNsPerMs = 1'000'000;  // nanoseconds of the monotonic clock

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

// A queue whose look runs only what was queued when it began (the toolkit's dispatcher): a call
// posted by a handler during the look has not run when the look ends, and must not wait for
// the millisecond.
TEST(QueueLookTest, WhatIsOwedDuringALookStaysOwed) {
  const struct {
    const char* what;
    bool owe_before;
    bool owe_during;
    bool due_after;
  } cases[] = {
      {"nothing owed", false, false, false},
      {"owed before: paid by the look", true, false, false},
      {"owed while the look ran", false, true, true},
      {"owed before and while", true, true, true},
  };
  for (const auto& c : cases) {
    QueueLook look(kNsPerMs);
    look.Looked(0);
    if (c.owe_before) look.Owe();
    look.Begins();
    if (c.owe_during) look.Owe();
    look.Seen(10);
    EXPECT_EQ(look.Due(20), c.due_after) << c.what;
    EXPECT_TRUE(look.Due(10 + kNsPerMs)) << c.what << ": the millisecond still counts";
  }
}

// A wait that ends with the queue seen empty counts as a look from its end, not its start.
TEST(QueueLookTest, AWaitCountsFromWhenTheQueueWasLastSeen) {
  QueueLook look(kNsPerMs);
  look.Begins();
  look.Seen(16 * kNsPerMs);  // a wait of 16 ms that nothing woke
  EXPECT_FALSE(look.Due(16 * kNsPerMs + kNsPerMs / 2));
  EXPECT_TRUE(look.Due(17 * kNsPerMs));
}

TEST(QueueLookTest, ACounterSlowerThanAMillisecondLooksEveryTime) {
  // A frequency below 1 kHz gives 0 counts per millisecond: every count is a millisecond.
  QueueLook look(0);
  look.Looked(5);
  EXPECT_FALSE(look.Due(5));
  EXPECT_TRUE(look.Due(6));
}

}  // namespace
}  // namespace quorvels
