/*
 * Drives the jeep on the Outpost map from z = -82 at full throttle for nine seconds, and checks
 * its pace, that it covers the 102 m to z = 20 and that it stays above the ground.
 */
#include "vehicle_world.h"

namespace kelvard {
namespace {

TEST(JeepOnOutpost, DrivesUpTheTrackFromItsSpotIntoTheBase) {
  VehicleWorld jeep("vehicles/Jeep", "Desert: {model: maps/Outpost}");
  // Facing up the track, whatever the settling at the origin left it with.
  jeep.car().setPose({-4, 0.1f, -82}, {});
  // Speed and spin are cleared too, so the two seconds of settling begin from rest.
  jeep.body().setVelocity({});
  jeep.body().setAngularVelocity({});
  jeep.world.runFor(2);
  jeep.getIn();
  jeep.hold(Key::W);
  jeep.world.runFor(4);
  report("speed after 4 s up Outpost's track", jeep.kmh(), "km/h");
  EXPECT_GT(jeep.kmh(), 40);
  float lowest = 10, fastest = 0;
  for (int frame = 0; frame < 60 * 5; ++frame) {
    jeep.world.runFrames(1);
    lowest = std::min(lowest, jeep.car().position().y);
    fastest = std::max(fastest, jeep.kmh());
  }
  report("fastest up Outpost's track", fastest, "km/h");
  EXPECT_GT(jeep.car().position().z, 20) << "it did not get through the base";
  EXPECT_GT(lowest, -0.1f) << "it sank into the ground";
}

}  // namespace
}  // namespace kelvard
