#include "vehicle_world.h"

namespace kelvard {
namespace {

/// Each side's jeep on Empire stands clear in its back lane and can drive along it.
TEST(JeepOnEmpire, EachSidesJeepDrivesAlongItsBackLane) {
  for (const auto& [spot, heading] : {std::pair(Vec3(0, 0.1f, -52), 90.0f), std::pair(Vec3(0, 0.1f, 52), 270.0f)}) {
    VehicleWorld jeep("vehicles/Jeep", "Town: {model: maps/Empire}");
    jeep.car().setPose(spot, fromEuler(0, heading, 0));
    jeep.world.runFor(2);
    const Vec3 parked = jeep.car().position();
    EXPECT_LT(std::abs(parked.y - 0), 0.3f) << "the jeep at " << spot.z << " does not stand on the lane";
    jeep.getIn();
    jeep.hold(Key::W);
    jeep.world.runFor(3);
    report("jeep along Empire's back lane in 3 s", length(jeep.car().position() - parked), "m");
    EXPECT_GT(length(jeep.car().position() - parked), 10) << "the lane at " << spot.z << " is blocked";
  }
}

}  // namespace
}  // namespace kelvard
