#include "render/sweep_curves.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "support/random_sources.h"

namespace quorvels {
namespace {

using testing::DrawFor;
using testing::ScriptedRandom;

constexpr int32_t kWidth = 1024;
constexpr int32_t kHeight = 768;

// Draws for a random point at whole (x, y) on a 1024 x 768 target with ShrinkFactor 1.
std::vector<float> PointDraws(int32_t x, int32_t y) {
  return {DrawFor(x + 20, kWidth + 40), DrawFor(y + 20, kHeight + 40)};
}

// f = 1.0 on the branch with room ahead: (5 + floor(u * 26)) / 10.
const float kFactorOne = DrawFor(5, 26);

class SweepCurvesTest : public ::testing::Test {
 protected:
  SweepCurvesTest() {
    sim.random.Use(script);
    window = sim.desktop.AddForeignWindow("target", {0, 0, kWidth, kHeight});
    settings.Wiggliness = 2;
    settings.SweepSteps = 25;
  }

  // Tables for the current settings, with P(W) and P(W+1) of both curves as given.
  void Seed(CurvePoint end0, CurvePoint before_end0, CurvePoint end1 = {600, 300},
            CurvePoint before_end1 = {550, 300}) {
    ScriptedRandom seed_draws(std::vector<float>(8, 0.5f));
    SeedCurves(curves, kWidth, kHeight, 1, settings, seed_draws);
    const int32_t w = settings.Wiggliness;
    curves.CurveX[0][w + 1] = end0.x;
    curves.CurveY[0][w + 1] = end0.y;
    curves.CurveX[0][w] = before_end0.x;
    curves.CurveY[0][w] = before_end0.y;
    curves.CurveX[1][w + 1] = end1.x;
    curves.CurveY[1][w + 1] = end1.y;
    curves.CurveX[1][w] = before_end1.x;
    curves.CurveY[1][w] = before_end1.y;
  }

  // The draws of curve 1 in Seed's default set-up: P1 ahead with room, one inner point far
  // away, an end point.
  void ScriptCurveOne() {
    script.Add(kFactorOne);
    script.Add(PointDraws(100, 700));
    script.Add(PointDraws(10, 10));
  }

  void Join() { JoinCurves(curves, kWidth, kHeight, 1, window, settings, sim.platform); }

  CurvePoint P(int c, int k) const { return {curves.CurveX[c][k], curves.CurveY[c][k]}; }

  sim::SimPlatform sim;
  ScriptedRandom script;
  WindowHandle window = 0;
  Settings settings;
  SweepCurves curves;
};

TEST_F(SweepCurvesTest, SeedCurvesMakesTablesAndTheLastTwoPoints) {
  settings.RestartPending = true;
  curves.CurveX.assign(2, std::vector<float>(9, 5.0f));
  ScriptedRandom draws;
  draws.Add(PointDraws(100, 200));  // curve 0: P3
  draws.Add(PointDraws(-20, 787));  // curve 0: P2, the margin's two ends
  draws.Add(PointDraws(0, 0));      // curve 1: P3
  draws.Add(PointDraws(1043, 5));   // curve 1: P2
  SeedCurves(curves, kWidth, kHeight, 1, settings, draws);
  EXPECT_EQ(draws.Left(), 0u);
  EXPECT_FALSE(settings.RestartPending);
  EXPECT_FLOAT_EQ(curves.StepScale, 1.0f / 25.0f);
  ASSERT_EQ(curves.SweepPts.size(), 2u);
  EXPECT_EQ(curves.SweepPts[1].size(), 28u);
  ASSERT_EQ(curves.CurveX.size(), 2u);
  EXPECT_EQ(curves.CurveX[0], (std::vector<float>{0, 0, -20, 100}));
  EXPECT_EQ(curves.CurveY[0], (std::vector<float>{0, 0, 787, 200}));
  EXPECT_EQ(curves.CurveX[1], (std::vector<float>{0, 0, 1043, 0}));
  EXPECT_EQ(curves.CurveY[1], (std::vector<float>{0, 0, 5, 0}));
}

TEST_F(SweepCurvesTest, SeedCurvesErrors) {
  ScriptedRandom none;
  // ShrinkFactor 0: the first margin divides by it, before any draw.
  EXPECT_THROW(SeedCurves(curves, kWidth, kHeight, 0, settings, none), std::domain_error);
  settings.SweepSteps = 0;
  EXPECT_THROW(SeedCurves(curves, kWidth, kHeight, 1, settings, none), std::domain_error);
  EXPECT_EQ(none.Taken(), 0u);
}

TEST_F(SweepCurvesTest, MarginsShrinkWithTheShrinkFactor) {
  // ShrinkFactor 4: x = floor(u * (1024 + 10)) - 5 and y = floor(u * (768 + 10)) - 5.
  ScriptedRandom draws({0.0f, 0.99999f});
  const CurvePoint p = RandomCurvePoint(kWidth, kHeight, 4, draws);
  EXPECT_FLOAT_EQ(p.x, -5.0f);
  EXPECT_FLOAT_EQ(p.y, 777.0f - 5.0f);
}

TEST_F(SweepCurvesTest, FirstInnerPointFollowsTheArrivalDirection) {
  struct Case {
    const char* name = "";
    CurvePoint before_end, end;  // P(W) and P(W+1) of the previous pass
    float draw = 0.0f;           // the one draw of the P1 try
    CurvePoint p1;
  } cases[] = {
      {"straight down: +pi/2", {100, 100}, {100, 150}, kFactorOne, {100, 200}},
      {"straight up: -pi/2", {100, 150}, {100, 100}, kFactorOne, {100, 50}},
      {"left along a row: pi", {200, 100}, {150, 100}, kFactorOne, {100, 100}},
      {"right along a row: 0", {400, 400}, {450, 400}, kFactorOne, {500, 400}},
      {"factor 3.0", {400, 400}, {450, 400}, 0.99f, {600, 400}},
      {"factor 0.5", {400, 400}, {450, 400}, 0.0f, {475, 400}},
      {"diagonal", {300, 300}, {330, 340}, kFactorOne, {360, 380}},
      {"no distance: P1 = P0", {300, 300}, {300, 300}, 0.99f, {300, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seed(c.end, c.before_end);
    script = ScriptedRandom();
    script.Add(c.draw);
    script.Add(PointDraws(700, 600));  // P2, far from P1
    script.Add(PointDraws(20, 30));    // P3
    ScriptCurveOne();
    Join();
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_FLOAT_EQ(P(0, 0).x, c.end.x);
    EXPECT_FLOAT_EQ(P(0, 0).y, c.end.y);
    EXPECT_NEAR(P(0, 1).x, c.p1.x, 1e-4);
    EXPECT_NEAR(P(0, 1).y, c.p1.y, 1e-4);
    EXPECT_FLOAT_EQ(P(0, 2).x, 700.0f);
    EXPECT_FLOAT_EQ(P(0, 3).y, 30.0f);
    EXPECT_EQ(curves.SweepPts[0][0],
              (POINT{static_cast<int32_t>(c.end.x), static_cast<int32_t>(c.end.y)}));
  }
}

TEST_F(SweepCurvesTest, NoRoomAheadTakesAPlainFractionAndRetries) {
  // P0 (1000, 300) arriving from (900, 300): r = 100 but only 24 pixels to the right edge, so
  // f is the draw itself; 0.9 puts P1 at 1090, beyond 1024 + 40, and is tried again.
  Seed({1000, 300}, {900, 300});
  script.Add({0.9f, 0.5f});
  script.Add(PointDraws(100, 100));
  script.Add(PointDraws(5, 5));
  ScriptCurveOne();
  const int pumps_before = sim.events.ProcessCount();
  Join();
  EXPECT_EQ(script.Left(), 0u);
  // With room the draw 0.5 would have meant f = 1.8 and x = 1180, rejected too.
  EXPECT_FLOAT_EQ(P(0, 1).x, 1050.0f);
  EXPECT_FLOAT_EQ(P(0, 1).y, 300.0f);
  EXPECT_EQ(sim.events.ProcessCount() - pumps_before, 3) << "one pump per try";
}

TEST_F(SweepCurvesTest, InnerPointsCloseToP1AreRedrawn) {
  // P1 = (500, 400); a point closer than 10 on both axes is drawn again.
  struct Case {
    std::vector<CurvePoint> draws;  // the inner point's draws, in order
  } cases[] = {
      {{{505, 395}, {515, 395}}},              // redrawn once, then 15 away in x
      {{{515, 395}}},                          // stays
      {{{505, 410}}},                          // 10 away in y: stays
      {{{491, 391}, {509, 409}, {490, 400}}},  // 9 and 9 away: redrawn twice
  };
  for (const Case& c : cases) {
    Seed({450, 400}, {400, 400});
    script = ScriptedRandom();
    script.Add(kFactorOne);
    for (const CurvePoint& p : c.draws) {
      script.Add(PointDraws(static_cast<int32_t>(p.x), static_cast<int32_t>(p.y)));
    }
    script.Add(PointDraws(20, 30));
    ScriptCurveOne();
    const int pumps_before = sim.events.ProcessCount();
    Join();
    EXPECT_EQ(script.Left(), 0u);
    EXPECT_FLOAT_EQ(P(0, 1).x, 500.0f);
    EXPECT_FLOAT_EQ(P(0, 2).x, c.draws.back().x);
    EXPECT_FLOAT_EQ(P(0, 2).y, c.draws.back().y);
    // One pump per P1 try (one per curve) and one per redraw.
    EXPECT_EQ(sim.events.ProcessCount() - pumps_before, 2 + static_cast<int>(c.draws.size()) - 1);
  }
}

TEST_F(SweepCurvesTest, WindowGoneStopsTheRetriesButTheCurvesAreFinished) {
  Seed({1000, 300}, {900, 300}, {1000, 300}, {900, 300});
  sim.events.Post([&] { sim.desktop.DestroyWindow(window); });
  // Each curve: a rejected P1 try, an inner point next to P1 (not redrawn), an end point.
  for (int c = 0; c < 2; ++c) {
    script.Add(0.9f);
    script.Add(PointDraws(1085, 300));
    script.Add(PointDraws(7, 8));
  }
  Join();
  EXPECT_EQ(script.Left(), 0u);
  EXPECT_FLOAT_EQ(P(1, 1).x, 1090.0f);
  EXPECT_FLOAT_EQ(P(1, 3).x, 7.0f);
}

TEST_F(SweepCurvesTest, WigglinessGrownDuringTheRetriesIndexesPastTheTables) {
  Seed({450, 400}, {400, 400});
  sim.events.Post([&] { settings.Wiggliness = 4; });
  script.Add(kFactorOne);
  script.Add(PointDraws(100, 100));  // P2
  script.Add(PointDraws(200, 100));  // P3, the last entry of a table made for degree 3
  script.Add(PointDraws(300, 100));  // P4: no such entry
  EXPECT_THROW(Join(), std::out_of_range);
  EXPECT_EQ(script.Left(), 0u);
}

TEST_F(SweepCurvesTest, WigglinessLoweredDuringTheRetriesIsUsedForTheRest) {
  settings.Wiggliness = 4;
  Seed({450, 400}, {400, 400});
  sim.events.Post([&] { settings.Wiggliness = 2; });
  script.Add(kFactorOne);
  script.Add(PointDraws(100, 100));  // P2, the only inner point now
  script.Add(PointDraws(200, 150));  // the end point, now P3
  // Curve 1 starts from its P3, still 0 like its P2: no distance, so P1 = P0.
  script.Add(0.5f);
  script.Add(PointDraws(300, 300));
  script.Add(PointDraws(40, 50));
  Join();
  EXPECT_EQ(script.Left(), 0u);
  EXPECT_FLOAT_EQ(P(0, 3).x, 200.0f);
  EXPECT_FLOAT_EQ(P(0, 3).y, 150.0f);
  EXPECT_FLOAT_EQ(P(0, 5).x, 450.0f) << "the old end point stays where it was";
  EXPECT_FLOAT_EQ(P(1, 1).x, 0.0f);
  EXPECT_FLOAT_EQ(P(1, 3).x, 40.0f);
}

TEST_F(SweepCurvesTest, BernsteinWeightsAtOneHalf) {
  struct Case {
    int16_t wiggliness;
    float scale;
    std::vector<int32_t> weighted;  // scale x weight of control point k
  } cases[] = {
      {2, 800.0f, {100, 300, 300, 100}},                   // 1/8, 3/8, 3/8, 1/8
      {6, 1280.0f, {10, 70, 210, 350, 350, 210, 70, 10}},  // C(7, k) / 128, 7! = 5040
  };
  for (const Case& c : cases) {
    settings.Wiggliness = c.wiggliness;
    settings.SweepSteps = 2;  // t = 0.5 at step 0
    for (std::size_t k = 0; k < c.weighted.size(); ++k) {
      Seed({0, 0}, {0, 0}, {0, 0}, {0, 0});
      curves.CurveX[0][k] = c.scale;
      curves.CurveY[1][k] = -c.scale;
      EvalStep(curves, 0, settings);
      EXPECT_EQ(curves.SweepPts[0][1], (POINT{c.weighted[k], 0})) << "k " << k;
      EXPECT_EQ(curves.SweepPts[1][1], (POINT{0, -c.weighted[k]})) << "k " << k;
    }
  }
}

TEST_F(SweepCurvesTest, TwentyFiveStepsEndAtTheEndControlPoints) {
  Seed({0, 0}, {0, 0});
  // Evenly spaced control points make the curve 300 t: step i lands on 12 (i + 1).
  curves.CurveX[0] = {0, 100, 200, 300};
  curves.CurveY[0] = {0, 0, 0, 0};
  curves.CurveX[1] = {40, -7, 512, 333.4f};
  curves.CurveY[1] = {10, 900, -50, -20.6f};
  for (int32_t i = 0; i < 25; ++i) {
    EvalStep(curves, i, settings);
    EXPECT_EQ(curves.SweepPts[0][i + 1], (POINT{12 * (i + 1), 0})) << i;
  }
  EXPECT_EQ(curves.SweepPts[1][25], (POINT{333, -21}));
}

TEST_F(SweepCurvesTest, EvalStepIsBoundsChecked) {
  Seed({0, 0}, {0, 0});
  EvalStep(curves, 26, settings);  // entry 27, the table's last
  EXPECT_THROW(EvalStep(curves, 27, settings), std::out_of_range);
  settings.Wiggliness = 3;  // past tables made for 2
  EXPECT_THROW(EvalStep(curves, 0, settings), std::out_of_range);
  settings.Wiggliness = 7;  // degree 8: past Factorial
  EXPECT_THROW(EvalStep(curves, 0, settings), std::out_of_range);
}

}  // namespace
}  // namespace quorvels
