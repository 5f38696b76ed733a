/*
 * Checks the jeep's two engine extras, nitrous and engine heat, by holding keys in a simulated
 * world and reading the controller's fields after set stretches of time.
 */
#include "vehicle_world.h"

namespace kelvard {
namespace {

TEST(JeepBoosts, NitrousPullsHarderUntilTheBottleRunsLowAndRefillsOnlyAfterARest) {
  // Off the line the tyres, not the engine, set the pace; nitrous tells once the jeep is rolling.
  const auto rolling = [](bool nitrous) {
    // Both runs start from a new world with the same 3 s run-up, so the Shift key is their only
    // difference.
    VehicleWorld jeep;
    jeep.getIn();
    jeep.hold(Key::W);
    jeep.world.runFor(3);
    if (nitrous) jeep.hold(Key::LeftShift);
    jeep.world.runFor(3);
    return jeep.kmh();
  };
  const float plain = rolling(false), boosted = rolling(true);
  report("jeep speed 3 s on from rolling, without nitrous", plain, "km/h");
  report("jeep speed 3 s on from rolling, on nitrous", boosted, "km/h");
  EXPECT_GT(boosted, plain + 5) << "nitrous adds nothing";

  VehicleWorld jeep;
  CarController& car = jeep.controller();
  jeep.getIn();
  jeep.hold(Key::W);
  jeep.hold(Key::LeftShift);
  jeep.world.runFor(3);
  EXPECT_LT(car.NoS, 55) << "the bottle does not empty at its rate";
  // Set by hand to the very level at which boosting stops, so the level must stay exactly 5 while
  // the key is still held.
  car.NoS = 5;
  jeep.world.runFor(0.5);
  EXPECT_EQ(car.NoS, 5) << "it burns below the 5 that stops it";
  EXPECT_EQ(car._boostInput, 0) << "an empty bottle still boosts";
  jeep.letGo(Key::LeftShift);
  jeep.world.runFor(2.5);
  EXPECT_EQ(car.NoS, 5) << "it refills before it has rested 3 s";
  // Now 5.5 s after the key was let go: the 3 s rest leaves about 2.5 s of refilling to get from 5
  // to over 20.
  jeep.world.runFor(3);
  EXPECT_GT(car.NoS, 20) << "it does not refill after a rest";
}

TEST(JeepBoosts, EngineHeatStaysBetweenFifteenAndAHundredAndTwenty) {
  VehicleWorld jeep;
  CarController& car = jeep.controller();
  car.useEngineHeat = true;
  car.engineHeatRate = 400;  // a hot engine, to reach the top quickly
  jeep.getIn();
  jeep.hold(Key::W);
  float hottest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    jeep.world.runFrames(1);
    // Sampled after every frame, so even a brief overshoot past 120 would be caught.
    hottest = std::max(hottest, car.engineHeat);
  }
  EXPECT_LE(hottest, 120);
  EXPECT_GT(hottest, car.engineCoolingWaterThreshold) << "the engine never warms past its cooling water";
  jeep.letGo(Key::W);
  // With no heat coming in, the minute that follows can only cool the engine, down to its floor of
  // 15.
  car.engineHeatRate = 0;
  jeep.world.runFor(60);
  EXPECT_GE(car.engineHeat, 15);
  EXPECT_LT(car.engineHeat, hottest) << "a resting engine does not cool";
}

}  // namespace
}  // namespace kelvard
