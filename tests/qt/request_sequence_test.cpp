#include "platform/qt/request_sequence.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorvels::qt {
namespace {

constexpr uint64_t k32 = uint64_t{1} << 32;

// Requests keep counting past xcb's 32 bits, and an event is placed beside the last request
// sent, before or after it, also where the 32 bits wrap between the two.
TEST(RequestSequence, WidensRequestsAndEventsAcrossTheWrap) {
  RequestSequence sequence;
  EXPECT_EQ(sequence.Sent(100), 100u);
  EXPECT_EQ(sequence.Sent(40100), 40100u);   // past 16 bits
  EXPECT_EQ(sequence.Event(100), 100u);      // made before the last request
  EXPECT_EQ(sequence.Event(40200), 40200u);  // after: a request others made since

  EXPECT_EQ(sequence.Sent(0xFFFFFFF0u), 0xFFFFFFF0u);
  EXPECT_EQ(sequence.Sent(5), k32 + 5);  // the 32 bits wrapped
  EXPECT_EQ(sequence.Event(0xFFFFFFFEu), 0xFFFFFFFEu);
  EXPECT_EQ(sequence.Event(7), k32 + 7);
  EXPECT_EQ(sequence.Sent(0xFFFFFFF0u), 2 * k32 - 16);
  EXPECT_EQ(sequence.Sent(3), 2 * k32 + 3);
}

}  // namespace
}  // namespace quorvels::qt
