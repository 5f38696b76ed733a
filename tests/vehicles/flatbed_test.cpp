/*
 * Takes one flatbed through parking, full throttle to 50 km/h and a stop on the S key, each phase
 * starting from the state the last one left.
 */
#include "vehicle_world.h"

namespace kelvard {
namespace {

TEST(FlatbedHandling, StandsStillPullsAwayAndStops) {
  VehicleWorld truck("vehicles/Flatbed");
  const Vec3 parked = truck.car().position();
  truck.world.runFor(5);
  EXPECT_LT(length(truck.car().position() - parked), 0.003f);
  truck.getIn();
  truck.hold(Key::W);
  const float toFifty = truck.runUntil(15, [&] { return truck.kmh() >= 50; });
  report("flatbed 0 to 50 km/h", toFifty, "s");
  EXPECT_LT(toFifty, 9);
  truck.letGo(Key::W);
  truck.hold(Key::S);
  const Vec3 from = truck.car().position();
  // Forward speed is signed, so a truck already rolling backwards ends the wait as well.
  truck.runUntil(8, [&] { return truck.forwardKmh() < 0.5f; });
  report("flatbed stopping distance from 50 km/h", length(truck.car().position() - from), "m");
  EXPECT_LT(length(truck.car().position() - from), 25);
  EXPECT_GT(truck.car().up().y, 0.99f);
}

}  // namespace
}  // namespace kelvard
