/*
 * Checks that a proximity scanner puts a vehicle to sleep while nobody is near and that the
 * vehicle is awake again once someone approaches or drives it. The scanner's `idle` is false while
 * the vehicle sleeps and true once it is awake, and a sleeping body is kinematic.
 */
#include "vehicle_world.h"
#include "vehicles/models/helicopter_controller.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/idle_proximity_scanner.h"

namespace kelvard {
namespace {

TEST(ParkedSleep, AParkedJeepSleepsUntilThePlayerComesNearAndStaysAwakeOnceDriven) {
  VehicleWorld jeep("vehicles/Jeep", std::string(VehicleWorld::kFlat) + R"(
Walker: {position: [0, 1, 200], components: {SphereCollider: {radius: 0.5, isTrigger: true}, IdleProxymityScannerTarget: {}}}
)");
  // With a distance of 40, the walker at z = 200 is out of range and at z = 30 within it.
  IdleProximityScanner& scanner = *jeep.car().add<IdleProximityScanner>([&](IdleProximityScanner& made) {
    made.distance = 40;
    made.RigidbodyList = {jeep.car().get<RigidBody>()};
    made.BehaviourList = {jeep.car().get<CarController>()};
  });
  jeep.world.runFrames(2);
  EXPECT_FALSE(scanner.idle) << "asleep with nobody near";
  EXPECT_TRUE(jeep.body().isKinematic());
  jeep.world.object("Walker").setPosition({0, 1, 30});
  jeep.world.runFrames(2);
  EXPECT_TRUE(scanner.idle) << "the player came near";
  EXPECT_TRUE(jeep.controller().isEnabled());
  jeep.behaviour().PlayerInside = &jeep.world.object("Walker");
  jeep.getIn();
  // With the walker far away again, being driven is the only thing left to keep the jeep awake.
  jeep.world.object("Walker").setPosition({0, 1, 200});
  jeep.world.runFrames(3);
  EXPECT_FALSE(scanner.isEnabled()) << "a driven jeep keeps awake for good";
  EXPECT_FALSE(jeep.body().isKinematic());
}

TEST(ParkedSleep, AHelicopterThatSleptUntilItsFirstFlightIsAwakeOnceItsScannerStops) {
  VehicleWorld heli("vehicles/Helicopter");
  IdleProximityScanner& scanner = *heli.car().get<IdleProximityScanner>();
  scanner.setEnabled(true);
  heli.world.runFrames(2);
  // The rest proves nothing unless the helicopter really slept first, so the test stops here if it
  // did not.
  ASSERT_FALSE(scanner.idle) << "asleep with nobody near";
  HelicopterBehaviour& helicopter = heli.world.get<HelicopterBehaviour>("Car");
  helicopter.PlayerEnteredAtLeastOneTime = true;
  helicopter.PlayerInside = &heli.car();
  helicopter.IsBeingDriven = true;
  heli.world.runFrames(2);
  // A disabled scanner cannot be counted on to wake the body later, so its stopping and the waking
  // are checked together.
  EXPECT_FALSE(scanner.isEnabled());
  EXPECT_FALSE(heli.body().isKinematic()) << "the scanner stopped and left the helicopter asleep";
  EXPECT_TRUE(heli.world.get<HelicopterController>("Car").isEnabled());
}

}  // namespace
}  // namespace kelvard
