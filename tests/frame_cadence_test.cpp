// The display's real frame cadence from its frame callbacks' times.
#include "platform/ui/frame_cadence.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace quorvels {
namespace {

TEST(FrameCadence, TheShortestRecentIntervalIsTheDisplaysCadence) {
  // An expected 0 means no cadence is reported. The differences must be taken in unsigned 32-bit
  // arithmetic: across the wrap, 3 - (UINT32_MAX - 13) is still 17.
  struct Case {
    const char* name;
    std::vector<uint32_t> times;
    int32_t frame_ms;
  } cases[] = {
      {"too few frames to tell", {100, 125, 150, 175}, 0},
      {"a display slower than its mode", {100, 125, 151, 176, 202, 227}, 25},
      {"a frame the program missed counts once as twice as long", {0, 17, 50, 67, 84, 117}, 17},
      {"across the wrap of the display's clock",
       {UINT32_MAX - 30, UINT32_MAX - 13, 3, 20, 37, 54},
       17},
      {"a display that got faster: the new cadence at once", {0, 33, 66, 99, 132, 148, 164}, 16},
      {"a display slower than 20 frames a second has none", {0, 60, 120, 180, 240}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case, since intervals kept from the last case could be the shortest.
    FrameCadence cadence;
    for (const uint32_t t : c.times) cadence.FrameDone(t);
    EXPECT_EQ(cadence.FrameMs(), c.frame_ms);
  }
}

TEST(FrameCadence, ADisplayThatSlowsDownIsLearnedOnceTheFastFramesAreOld) {
  FrameCadence cadence;
  uint32_t t = 0;
  // The first call only sets a starting time, so ten calls give nine intervals of 16 ms.
  for (int i = 0; i < 10; ++i) cadence.FrameDone(t += 16);
  EXPECT_EQ(cadence.FrameMs(), 16);
  // Eight 25 ms intervals must displace every 16 ms one; a single one still remembered would keep
  // the minimum at 16.
  for (int i = 0; i < 8; ++i) cadence.FrameDone(t += 25);
  EXPECT_EQ(cadence.FrameMs(), 25);
}

}  // namespace
}  // namespace quorvels
