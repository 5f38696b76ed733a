/*
 * Drives a DriftManager through the fields and calls a car uses, then checks its score, its panel
 * and its payout. The car side sets a speed and a slide flag once; the frames run afterwards do
 * the scoring, so the expected values follow from frame counts. Payouts are read back from the
 * preferences, where "Experience" is the wallet and "TotalScores" the banked drift points.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "fixtures/test_world.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/drift_manager.h"

namespace kelvard {
namespace {

// The car's side of the feed, as the car controller writes it every frame.
struct FakeCar {
  DriftManager& manager;
  // Speed and flag are written before the start call. The tests call this once and then run many
  // frames on the same values.
  void slide(float kmh) {
    manager.speed = kmh;
    manager.isDriftingTemp = true;
    manager.StartDrfit();
  }
  void grip() {
    manager.isDriftingTemp = false;
    manager.StopDrift();
  }
};

constexpr const char* kScene = R"(
Auth: {components: {Authentication: {}}}
Drift:
  components: {DriftManager: {driftScoreMenu: Drift/Panel, totalDriftScoreText: Drift/Total, driftFactorText: Drift/Factor}}
  children:
    Panel: {active: false}
    Total: {components: {Text: {}}}
    Factor: {components: {Text: {}}}
)";

// At 1.2 points a frame, 100 frames give 120 and 200 frames would give 240, so the score stops at
// 200. The multiplier is 4 at the grip and 5 when the drift ends, which banks 200 x 5 = 1000. A
// fifth of that, 200, joins the 50 XP stored beforehand.
TEST(DriftScoring, AHeldSlideCapsItsScoreAndBanksScoreTimesMultiplierIntoWalletAndAccount) {
  TestWorld world({.registry = gameRegistry()});
  preferences().setInt("Experience", 50);
  world.build(kScene);
  DriftManager& manager = world.get<DriftManager>("Drift");
  world.runFrames(1);
  FakeCar car{manager};
  car.slide(120);
  world.runFrames(100);
  EXPECT_NEAR(manager.driftScore(), 120, 1.5) << "1.2 a frame at 120 km/h";
  EXPECT_TRUE(world.object("Drift/Panel").activeSelf());
  world.runFrames(100);
  EXPECT_EQ(manager.driftScore(), 200) << "the cap holds";
  EXPECT_EQ(manager.driftFactor, 4) << "3.3 s of sliding";
  car.grip();
  world.runFor(1.1);
  EXPECT_FALSE(manager.isDrifting);
  EXPECT_EQ(manager.driftFactor, 1);
  EXPECT_FALSE(world.object("Drift/Panel").activeSelf());
  // The multiplier went on counting through the second that the drift outlasted the slide.
  EXPECT_EQ(preferences().getInt("TotalScores"), 1000);
  EXPECT_EQ(preferences().getInt("Experience"), 50 + 200);
  EXPECT_EQ(Authentication::instance->MyAccount.experience, 250) << "the account's next save keeps the drift's pay";
  EXPECT_EQ(world.get<Text>("Drift/Total").text(), "1,000 PTS");
}

TEST(DriftScoring, ABriefGripDoesNotEndTheDriftButAWallWipesTheRunningScore) {
  TestWorld world({.registry = gameRegistry()});
  world.build(kScene);
  DriftManager& manager = world.get<DriftManager>("Drift");
  world.runFrames(1);
  FakeCar car{manager};
  car.slide(100);
  world.runFrames(50);
  car.grip();
  // Half a second of grip stays under the grace period, while the 1.1 s in the test above outlasts
  // it.
  world.runFor(0.5);
  car.slide(100);
  world.runFor(1);
  EXPECT_TRUE(manager.isDrifting) << "a break shorter than driftTime";
  EXPECT_EQ(preferences().getInt("TotalScores"), 0) << "nothing banked yet";
  const float factor = manager.driftFactor;
  manager.setDriftScore(0);  // what a wall contact does
  world.runFrames(10);
  EXPECT_NEAR(manager.driftScore(), 10, 0.01) << "scoring goes on from zero";
  EXPECT_EQ(manager.driftFactor, factor) << "the multiplier is kept";
}

TEST(DriftScoring, ExperienceIsTheFlooredShareAndPointsAreGroupedInThrees) {
  TestWorld world({.registry = gameRegistry()});
  world.build(kScene);
  DriftManager& manager = world.get<DriftManager>("Drift");
  world.runFrames(1);
  // One XP is paid per five points, rounded down: 9 gives 1 and 4 gives 0. The wallet is reset on
  // each turn because the payout is added to it.
  for (const auto& [points, paid] : {std::pair{9, 1}, {4, 0}, {1000, 200}}) {
    preferences().setInt("Experience", 0);
    manager.SaveDriftTotal(points);
    EXPECT_EQ(preferences().getInt("Experience"), paid) << points << " points";
  }
  EXPECT_EQ(groupedPoints(0), "");
  EXPECT_EQ(groupedPoints(999), "999");
  EXPECT_EQ(groupedPoints(1234567), "1,234,567");
}

}  // namespace
}  // namespace kelvard
