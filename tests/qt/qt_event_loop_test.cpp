#include "platform/qt/qt_event_loop.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>

#include "base/numbers.h"
#include "platform/qt/qt_clock.h"

namespace quorvels::qt {
namespace {

class QtEventLoopTest : public ::testing::Test {
 protected:
  QtClock clock;
  QtEventLoop loop{clock};
};

TEST_F(QtEventLoopTest, PostedTasksRunInOrderAtTheNextPump) {
  std::string order;
  loop.Post([&] { order += 'a'; });
  loop.Post([&] { order += 'b'; });
  EXPECT_EQ(order, "");  // queued, not run by posting
  loop.ProcessPending();
  EXPECT_EQ(order, "ab");
}

// The pump between steps skips looks within a millisecond of the last, but never a look owed to
// a call we posted: not right after another pump, nor after a wait, nor for a call a handler
// posted during the look before (the toolkit delivers that one only at its next look).
TEST_F(QtEventLoopTest, APostedTaskRunsAtTheNextPumpEvenWithinTheMillisecond) {
  const struct {
    const char* what;
    std::function<void()> before;
  } cases[] = {
      {"after a pump", [&] { loop.ProcessPending(); }},
      {"after a wait", [&] { loop.WaitUntil(CheckedAdd32(clock.TickCount(), 1)); }},
      {"after a task's pump",
       [&] {
         loop.Post([] {});
         loop.ProcessPending();
       }},
  };
  for (const auto& c : cases) {
    c.before();
    bool ran = false;
    loop.Post([&] { ran = true; });
    loop.ProcessPending();
    EXPECT_TRUE(ran) << c.what;
  }
  std::string order;
  loop.ProcessPending();
  loop.Post([&] {
    order += 'a';
    loop.Post([&] { order += 'b'; });
  });
  loop.ProcessPending();
  loop.ProcessPending();
  EXPECT_EQ(order, "ab") << "a task posted by a task waited for the millisecond";
}

// Input reaches the toolkit's queue, not ours: nothing is owed for it, yet the pumps between
// steps handle it. A pump that looked only when owed would never get to it. (How soon is not
// judged here: a loaded machine may hold any test back for a while.)
TEST_F(QtEventLoopTest, TheToolkitsOwnEventsRunInPumps) {
  for (int round = 0; round < 3; ++round) {
    loop.ProcessPending();
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    const auto posted = std::chrono::steady_clock::now();
    while (!ran && std::chrono::steady_clock::now() - posted < std::chrono::seconds(10)) {
      loop.ProcessPending();
    }
    EXPECT_TRUE(ran) << "round " << round;
  }
}

TEST_F(QtEventLoopTest, WaitUntilReturnsNoEarlierThanTheDeadlineWhenNothingArrives) {
  const int32_t deadline = CheckedAdd32(clock.TickCount(), 30);
  loop.WaitUntil(deadline);
  EXPECT_GE(TickDiff(clock.TickCount(), deadline), 0);
}

TEST_F(QtEventLoopTest, WaitUntilEndsWhenAnEventArrivesFirst) {
  bool ran = false;
  QTimer::singleShot(20, [&] { loop.Post([&] { ran = true; }); });
  const int32_t deadline = CheckedAdd32(clock.TickCount(), 60000);
  while (!ran) loop.WaitUntil(deadline);
  EXPECT_LT(TickDiff(clock.TickCount(), deadline), 0);
}

TEST_F(QtEventLoopTest, WaitUntilAPassedDeadlineStillProcessesWhatIsPending) {
  bool ran = false;
  loop.Post([&] { ran = true; });
  loop.WaitUntil(CheckedAdd32(clock.TickCount(), -5));
  EXPECT_TRUE(ran);
}

TEST_F(QtEventLoopTest, WaitForEventsBlocksUntilSomethingIsProcessed) {
  bool ran = false;
  QTimer::singleShot(10, [&] { ran = true; });
  while (!ran) loop.WaitForEvents();
  EXPECT_TRUE(ran);
}

// Qt cannot carry an exception through its dispatch: a handler's error is kept and raised by
// the pump that ran it, after the other pending events, and only once.
TEST_F(QtEventLoopTest, AHandlersErrorComesOutOfThePumpThatRanIt) {
  bool later_ran = false;
  loop.Post([] { throw std::runtime_error("store full"); });
  loop.Post([&] { later_ran = true; });
  try {
    loop.ProcessPending();
    ADD_FAILURE() << "the handler's error was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "store full");
  }
  EXPECT_TRUE(later_ran);
  EXPECT_NO_THROW(loop.ProcessPending());
}

TEST_F(QtEventLoopTest, AHandlersErrorEndsAWaitToo) {
  QTimer::singleShot(5, [&] { loop.Post([] { throw std::logic_error("boom"); }); });
  const int32_t deadline = CheckedAdd32(clock.TickCount(), 60000);
  const auto wait_until_it_ends = [&] {
    for (;;) {
      loop.WaitUntil(deadline);
    }
  };
  EXPECT_THROW(wait_until_it_ends(), std::logic_error);
}

TEST(QtClock, CountsMillisecondsForward) {
  QtClock clock;
  const int32_t first = clock.TickCount();
  QtEventLoop loop(clock);
  loop.WaitUntil(CheckedAdd32(first, 15));
  const int32_t elapsed = TickDiff(clock.TickCount(), first);
  EXPECT_GE(elapsed, 15);
  EXPECT_LT(elapsed, 5000);
}

}  // namespace
}  // namespace quorvels::qt
