#include "platform/qt/qt_event_loop.h"

#include <gtest/gtest.h>

#include <QTimer>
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
