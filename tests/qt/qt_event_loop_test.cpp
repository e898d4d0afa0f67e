#include "platform/qt/qt_event_loop.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <string>

#include "platform/qt/qt_clock.h"
#include "startup/numbers.h"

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
