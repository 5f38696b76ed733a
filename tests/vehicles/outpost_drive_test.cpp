#include "vehicle_world.h"

namespace kelvard {
namespace {

TEST(JeepOnOutpost, DrivesUpTheTrackFromItsSpotIntoTheBase) {
  VehicleWorld jeep("vehicles/Jeep", "Desert: {model: maps/Outpost}");
  jeep.car().setPosition({-4, 0.1f, -82});
  jeep.world.runFor(2);
  jeep.getIn();
  jeep.hold(Key::W);
  jeep.world.runFor(4);
  report("speed after 4 s up Outpost's track", jeep.kmh(), "km/h");
  EXPECT_GT(jeep.kmh(), 40);
  jeep.world.runFor(2);
  EXPECT_GT(jeep.car().position().z, -20) << "it did not get through the southern gate";
}

}  // namespace
}  // namespace kelvard
