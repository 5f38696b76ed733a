/*
 * Measures a tank on a test floor: drift at rest, turning on the spot, acceleration, track and
 * idler motion, grip, and a crossing of strewn blocks. Each test builds its own world, seats a
 * driver with getIn and holds keys while frames run. Key figures are printed as well as bounded,
 * so a change in tuning shows before it breaks a limit.
 */
#include "vehicle_world.h"
#include "vehicles/models/tank_controller.h"

namespace kelvard {
namespace {

/// Rubble: low blocks strewn over the floor ahead of the tank, every few metres.
std::string roughGround() {
  std::string ground = VehicleWorld::kFlat;
  for (int row = 0; row < 12; ++row) {
    for (int column = -2; column <= 2; ++column) {
      // Odd rows shift by 0.8 m, so a gap in one row roughly faces blocks in the next: column -2
      // gives x = -3.4 in row 0 and -2.6 in row 1.
      const float x = static_cast<float>(column) * 1.7f + static_cast<float>(row % 2) * 0.8f;
      const float z = 8 + static_cast<float>(row) * 2.5f;
      ground += fmt::format(
          "\nRubble{}_{}: {{position: [{}, 0, {}], rotation: [0, {}, 0], tag: Concrete, "
          "components: {{BoxCollider: {{size: [0.9, 0.3, 0.6]}}}}}}",
          row, column + 2, x, z, row * 23 + column * 11);
    }
  }
  return ground;
}

TEST(TankHandling, StandsStillTurnsOnTheSpotAndDrivesOff) {
  VehicleWorld tank("vehicles/Tank");
  const Vec3 parked = tank.car().position();
  tank.world.runFor(5);
  report("tank drift while parked for 5 s", length(tank.car().position() - parked) * 1000, "mm");
  EXPECT_LT(length(tank.car().position() - parked), 0.005f);

  tank.getIn();
  tank.hold(Key::D);
  float heading = tank.car().eulerAngles().y;
  float turned = 0;
  for (int frame = 0; frame < 300; ++frame) {
    tank.world.runFrames(1);
    const float now = tank.car().eulerAngles().y;
    // The change is wrapped into -180 to 180 before it is summed, so the seam does not spoil the
    // total: going from 350 to 5 degrees adds 15, not -345.
    turned += std::remainder(now - heading, 360.0f);
    heading = now;
  }
  tank.letGo(Key::D);
  report("tank turn on the spot in 5 s", turned, "degrees");
  report("tank wander while turning on the spot", length(horizontal(tank.car().position() - parked)), "m");
  EXPECT_GT(turned, 90);
  EXPECT_LT(length(horizontal(tank.car().position() - parked)), 1.5f);

  tank.world.runFor(2);
  // Turning left the tank at some arbitrary heading, so it is set to face along the length of the
  // floor before the timed run.
  tank.car().setPose(tank.car().position(), Quat());
  tank.world.runFor(1);
  tank.hold(Key::W);
  const float toThirty = tank.runUntil(15, [&] { return tank.kmh() >= 30; });
  report("tank 0 to 30 km/h", toThirty, "s");
  EXPECT_LT(toThirty, 8);
}

TEST(TankHandling, TheTracksRunAndTheIdlersSpinWithTheWheelsAndEachGroundSetsTheGrip) {
  VehicleWorld tank("vehicles/Tank");
  TankController& drive = *tank.car().get<TankController>();
  ASSERT_TRUE(drive.leftTrackMesh && drive.rightTrackMesh);
  ASSERT_FALSE(drive.uselessGearTransform_L.empty());
  const Quat idler = drive.uselessGearTransform_L.front()->localRotation();
  tank.getIn();
  tank.hold(Key::W);
  tank.world.runFor(2);
  EXPECT_NE(drive.leftTrackMesh->material().textureOffset.x, 0) << "the left track's links stand still";
  EXPECT_NE(drive.rightTrackMesh->material().textureOffset.x, 0) << "the right track's links stand still";
  EXPECT_GT(angleBetween(idler, drive.uselessGearTransform_L.front()->localRotation()), 1) << "the idler stands still";

  // The floor of the test world is concrete, the first ground: the grip is the wheel's own.
  const TankWheel& wheel = *drive.wheelColliders_L.front();
  const float ownGrip = wheel.orgSidewaysStiffness * drive.settings.grounds.at(wheel.groundIndex).sidewaysStiffness;
  EXPECT_FLOAT_EQ(wheel.wheelCollider->sidewaysFriction.stiffness, ownGrip);
}

TEST(TankHandling, CrossesRubble) {
  VehicleWorld tank("vehicles/Tank", roughGround());
  tank.getIn();
  tank.hold(Key::W);
  // A level tank has an up.y of 1, so the minimum starts there and falls with tilt; the limit of
  // 0.85 allows about 32 degrees.
  float lowest = 1;
  const float crossed = tank.runUntil(20, [&] {
    lowest = std::min(lowest, tank.car().up().y);
    // The last row lies at z = 8 + 11 * 2.5 = 35.5, so 45 is well past it. A stuck tank makes
    // runUntil return the full 20 s, which fails the limit of 15.
    return tank.car().position().z > 45;
  });
  report("tank across 30 m of rubble", crossed, "s");
  report("tank's lowest up on rubble", lowest, "");
  EXPECT_LT(crossed, 15);
  EXPECT_GT(lowest, 0.85f);
}

}  // namespace
}  // namespace kelvard
