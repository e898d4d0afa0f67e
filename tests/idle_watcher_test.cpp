/*
 * Runs an idle watcher in simulated time and checks when it starts and ends its saver, then checks
 * its inhibit book and its command line parser on their own. A watcher test schedules input,
 * inhibits and a final stop as events at fixed ticks, and nothing happens until Run() works
 * through them. The simulated session then holds a record of the savers started, which the test
 * compares with the expected ticks. Clock, loop, session and error stream are shared between test
 * and watcher through a fresh fixture, so no state passes from one scenario to the next.
 */
#include "idle/idle_watcher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "idle/idle_options.h"
#include "platform/sim/sim_clock.h"
#include "platform/sim/sim_event_loop.h"
#include "platform/sim/sim_idle_session.h"

namespace quorvels {
namespace {

constexpr int32_t kStart = 1000;  // the sim clock's first tick
// In clock ticks, like kStart: left alone, a watcher reaches idle at 1000 + 3000 = 4000, the
// figure the expected times below build on.
constexpr uint32_t kWait = 3000;

// Both ends are absolute ticks, not durations. Only the inhibits list honours a `to` of 0 and
// caller_leaves; a desktop hold needs a real end tick.
struct Hold {
  int32_t from;
  int32_t to;                  // 0: held to the end
  bool caller_leaves = false;  // ended by its caller leaving the bus, not by UnInhibit
};

struct Scenario {
  const char* name;
  std::vector<int32_t> inputs;
  std::vector<Hold> inhibits;     // through our own service
  std::vector<Hold> desktop;      // the desktop's own inhibit
  std::vector<int32_t> activity;  // SimulateUserActivity
  std::vector<int32_t> unknown_uninhibits;
  int32_t end;
  // When each saver started and when it ended (by input, or by the watcher's end).
  std::vector<std::pair<int32_t, int32_t>> savers;
};

// Members are built in the order declared, and the loop takes the clock and the session takes
// both, so this order must stay. A watcher refers to these objects and is therefore declared after
// the fixture.
class Fixture {
 public:
  Fixture() : events(clock), session(events, clock) { events.SetTimeLimitAfter(1'000'000); }
  sim::SimClock clock{kStart};
  sim::SimEventLoop events;
  sim::SimIdleSession session;
  std::ostringstream errors;
};

TEST(IdleWatcher, Scenarios) {
  // Two traces. Input at 5000 under an inhibit moves idle to 8000; the inhibit still holds there
  // until 9000, so the saver starts at 9000 + 3000 = 12000. A desktop inhibit that ends at 12000
  // is only noticed at the recheck at 14000, which gives 17000.
  const Scenario scenarios[] = {
      {"starts after the wait, again after the input that ended it",
       {6000},
       {},
       {},
       {},
       {},
       12000,
       {{4000, 6000}, {9000, 12000}}},
      {"input before the wait starts the count again",
       {2500, 3000},
       {},
       {},
       {},
       {},
       7000,
       {{6000, 7000}}},
      {"an inhibit held at idle keeps it off; the wait counts from its end",
       {},
       {{2000, 8000}},
       {},
       {},
       {},
       14000,
       {{11000, 14000}}},
      {"an inhibit taken and dropped before the idle time changes nothing",
       {},
       {{1500, 2500}},
       {},
       {},
       {},
       5000,
       {{4000, 5000}}},
      {"input while held off starts the count again; still held then, off until its end",
       {5000},
       {{2000, 9000}},
       {},
       {},
       {},
       13000,
       {{12000, 13000}}},
      {"the caller leaving the bus ends its inhibit",
       {},
       {{2000, 8000, true}},
       {},
       {},
       {},
       12000,
       {{11000, 12000}}},
      {"two inhibits: it waits for the last one",
       {},
       {{2000, 6000}, {2500, 9000, true}},
       {},
       {},
       {},
       13000,
       {{12000, 13000}}},
      {"an unknown cookie releases nothing", {}, {{2000, 0}}, {}, {}, {3000, 5000}, 20000, {}},
      {"an inhibit taken while the saver runs does not end it",
       {},
       {{5000, 0}},
       {},
       {},
       {},
       8000,
       {{4000, 8000}}},
      {"simulated activity starts the wait again", {}, {}, {}, {3500}, {}, 7000, {{6500, 7000}}},
      {"the desktop's inhibit keeps it off; asked again until it ends",
       {},
       {},
       {{1500, 12000}},
       {},
       {},
       20000,
       {{17000, 20000}}},
      {"the desktop's inhibit ended before idle changes nothing",
       {},
       {},
       {{1500, 3000}},
       {},
       {},
       5000,
       {{4000, 5000}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    Fixture f;
    IdleWatcher watcher({f.events, f.clock, f.session, f.session, &f.session}, kWait, f.errors);
    for (const int32_t tick : s.inputs) f.session.InputAt(tick);
    int index = 0;
    for (const Hold& hold : s.inhibits) {
      // A bus name of its own for each hold, so that CallerLeft drops this hold and no other.
      const std::string caller = ":1." + std::to_string(++index);
      // The cookie is known only once the first event runs, long after this pass of the loop is
      // over. Both lambdas hold the pointer by value, which keeps the number alive and lets the
      // second read what the first stored.
      auto cookie = std::make_shared<uint32_t>(0);
      f.events.At(hold.from, [&watcher, caller, cookie] {
        *cookie = watcher.book().Inhibit(caller, "player", "video");
      });
      if (hold.to == 0) continue;
      f.events.At(hold.to, [&watcher, caller, cookie, leaves = hold.caller_leaves] {
        if (leaves) {
          watcher.book().CallerLeft(caller);
        } else {
          watcher.book().UnInhibit(*cookie);
        }
      });
    }
    for (const Hold& hold : s.desktop) {
      f.session.DesktopInhibitAt(hold.from, true);
      f.session.DesktopInhibitAt(hold.to, false);
    }
    for (const int32_t tick : s.activity) {
      f.events.At(tick, [&watcher] { watcher.book().SimulateUserActivity(); });
    }
    for (const int32_t tick : s.unknown_uninhibits) {
      // Had this cookie released the real inhibit, the release at 3000 would let a saver start at
      // 4000, and the scenario expects none.
      f.events.At(tick, [&watcher] { watcher.book().UnInhibit(4242); });
    }
    f.events.At(s.end, [&watcher] { watcher.Stop(0); });

    EXPECT_EQ(watcher.Run(), 0);

    // Comparing the whole list catches a missing, extra, early or late saver alike.
    std::vector<std::pair<int32_t, int32_t>> savers;
    for (const auto& run : f.session.children()) {
      EXPECT_EQ(run.arguments, std::vector<std::string>{"/s"});
      savers.emplace_back(run.started, run.ended);
    }
    EXPECT_EQ(savers, s.savers);
    EXPECT_FALSE(f.session.ChildRunning()) << "the saver outlived its watcher";
    EXPECT_EQ(f.errors.str(), "");
  }
}

TEST(IdleWatcher, DesktopIsAskedOnlyAtIdleAndWhileItHoldsOff) {
  Fixture f;
  IdleWatcher watcher({f.events, f.clock, f.session, f.session, &f.session}, kWait, f.errors);
  f.session.DesktopInhibitAt(2000, true);
  // Ends one tick before the second recheck: the first still finds it held, the second finds it
  // free.
  f.session.DesktopInhibitAt(4000 + 2 * kDesktopRecheckMs - 1, false);
  // Must lie beyond 4000 + 2 * kDesktopRecheckMs + 3000, or no saver has started by the stop.
  f.events.At(30000, [&watcher] { watcher.Stop(0); });
  watcher.Run();
  // At idle (4000), at the recheck that still found it held, at the one that found it free
  // (where the wait starts again), and at the next idle, which started the saver.
  EXPECT_EQ(f.session.DesktopQueries(), 4);
  ASSERT_EQ(f.session.children().size(), 1u);
  EXPECT_EQ(f.session.children()[0].started, 4000 + 2 * kDesktopRecheckMs + int32_t{kWait});
}

TEST(IdleWatcher, SaverThatCannotStartIsToldOnceAndTriedAtTheNextIdle) {
  Fixture f;
  IdleWatcher watcher({f.events, f.clock, f.session, f.session, nullptr}, kWait, f.errors);
  // Starts fail from 1000 to 5000, which covers the idle at 4000 but not the next one. The failed
  // start begins a new wait, so the saver comes at 4000 + 3000 = 7000.
  f.session.FailStartsAt(kStart, true);
  f.session.FailStartsAt(5000, false);
  f.events.At(9000, [&watcher] { watcher.Stop(0); });
  watcher.Run();
  EXPECT_EQ(f.errors.str(), "quorvels: cannot start the saver: no such program\n");
  ASSERT_EQ(f.session.children().size(), 1u);
  EXPECT_EQ(f.session.children()[0].started, 7000);
}

TEST(IdleWatcher, StopEndsTheRunningSaverAndGivesItsStatus) {
  Fixture f;
  IdleWatcher watcher({f.events, f.clock, f.session, f.session, nullptr}, kWait, f.errors);
  // The checks sit inside the event because the saver, started at 4000, runs only while the loop
  // does.
  f.events.At(5000, [&watcher, &f] {
    EXPECT_TRUE(watcher.SaverRunning());
    EXPECT_TRUE(f.session.ChildRunning());
    watcher.Stop(1);
  });
  EXPECT_EQ(watcher.Run(), 1);
  EXPECT_FALSE(f.session.ChildRunning());
  ASSERT_EQ(f.session.children().size(), 1u);
  EXPECT_EQ(f.session.children()[0].ended, 5000);
  EXPECT_FALSE(f.session.children()[0].ended_by_input);
}

// The callback counts releases: it is due when the number held falls to zero, here 3, then 1, then
// 0.
TEST(InhibitBook, CookiesAreNonZeroAndUniqueAndOnlyTheLastEndCounts) {
  int released = 0;
  InhibitBook book([&released] { ++released; }, nullptr);
  const uint32_t a = book.Inhibit(":1.5", "a", "");
  const uint32_t b = book.Inhibit(":1.6", "b", "");
  const uint32_t c = book.Inhibit(":1.5", "c", "");
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_NE(b, c);
  EXPECT_NE(a, c);
  book.CallerLeft(":1.5");  // takes a and c
  EXPECT_EQ(book.Count(), 1u);
  EXPECT_EQ(released, 0);
  book.UnInhibit(a);  // already gone
  book.CallerLeft(":1.9");
  EXPECT_EQ(released, 0);
  book.UnInhibit(b);
  EXPECT_EQ(released, 1);
  EXPECT_FALSE(book.Held());
  book.UnInhibit(b);  // nothing held: no second release
  EXPECT_EQ(released, 1);
}

TEST(ParseIdleOptions, CommandLines) {
  // A wait of 0 can mark an error since 0 is itself refused. `mentions` is text the error must
  // contain, and goes unread for accepted lines.
  struct Case {
    std::vector<std::string_view> args;
    uint32_t wait;  // 0: an error expected
    std::string mentions;
  } cases[] = {
      {{}, 600, ""},
      {{"--wait", "3"}, 3, ""},
      {{"--wait", "86400"}, 86400, ""},
      {{"--wait", "1"}, 1, ""},
      {{"--wait"}, 0, "needs a number"},
      {{"--wait", "0"}, 0, "not 0"},
      {{"--wait", "86401"}, 0, "86401"},
      {{"--wait", "3s"}, 0, "3s"},
      {{"--wait", "-3"}, 0, "-3"},
      {{"--wait", "99999999999"}, 0, "99999999999"},
      {{"--wait", ""}, 0, "from 1 to 86400"},
      {{"--wait", "3", "--wait", "4"}, 0, "twice"},
      {{"--now"}, 0, "--now"},
      {{"--stop", "--wait", "3"}, 0, "--stop takes no --wait"},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseIdleOptions(c.args);
    if (c.wait != 0) {
      const auto* options = std::get_if<IdleOptions>(&parsed);
      // The streamed get is evaluated only when the assertion fails, when the variant does hold
      // the error; otherwise it would throw.
      ASSERT_NE(options, nullptr) << std::get<std::string>(parsed);
      EXPECT_EQ(options->wait_seconds, c.wait);
      EXPECT_FALSE(options->stop);
    } else {
      const auto* error = std::get_if<std::string>(&parsed);
      ASSERT_NE(error, nullptr) << c.mentions;
      EXPECT_NE(error->find(c.mentions), std::string::npos) << *error;
      EXPECT_EQ(error->find('\n'), std::string::npos);
    }
  }
}

TEST(ParseIdleOptions, Stop) {
  const std::vector<std::string_view> args = {"--stop"};
  const auto parsed = ParseIdleOptions(args);
  ASSERT_TRUE(std::holds_alternative<IdleOptions>(parsed));
  EXPECT_TRUE(std::get<IdleOptions>(parsed).stop);
}

}  // namespace
}  // namespace quorvels
