/*
 * Measures the jeep's handling on the keys: parking on flat ground and on a slope, pulling away,
 * braking, reversing, climbing, cornering, sliding and top speed. Each test builds its own world,
 * so no speed or heading carries over between tests, while the phases inside one test do build on
 * each other. Extremes are gathered by stepping one frame at a time, since a reading at the end
 * would miss a brief jolt, tilt or dip.
 */
#include "vehicle_world.h"

namespace kelvard {
namespace {

TEST(JeepHandling, StandsStillWhenParkedAndWhenLeftOnASlope) {
  VehicleWorld jeep;
  const Vec3 parked = jeep.car().position();
  // Peak speed is kept besides the drift, since a car that shakes about one spot ends where it
  // began and would pass the position check alone.
  float fastest = 0;
  for (int frame = 0; frame < 600; ++frame) {
    jeep.world.runFrames(1);
    fastest = std::max(fastest, length(jeep.body().velocity()));
  }
  report("parked drift over 10 s", length(jeep.car().position() - parked) * 1000, "mm");
  EXPECT_LT(length(jeep.car().position() - parked), 0.003f);
  EXPECT_LT(fastest, 0.02f) << "it jitters while parked";

  VehicleWorld slope("vehicles/Jeep",
                     "Ground: {rotation: [-12, 0, 0], position: [0, -0.5, 0], tag: Concrete, "
                     "components: {BoxCollider: {size: [60, 1, 60]}}}");
  // The jeep settles on the tilted floor first, so only the creep after that counts against the 2
  // cm.
  slope.world.runFor(3);
  const Vec3 held = slope.car().position();
  slope.world.runFor(10);
  report("drift on a 12 degree slope over 10 s", length(slope.car().position() - held) * 1000, "mm");
  EXPECT_LT(length(slope.car().position() - held), 0.02f);
}

TEST(JeepHandling, ReachesSixtyInSixSecondsAndStopsWithinTwentyFiveMetres) {
  VehicleWorld jeep;
  jeep.getIn();
  jeep.hold(Key::W);
  // Three frames in, the car has hardly moved. The check below rejects both NaN and infinity in
  // the clutch and engine figures at that point.
  jeep.world.runFrames(3);
  EXPECT_TRUE(std::isfinite(jeep.controller().clutchInput) && std::isfinite(jeep.controller().engineRPM))
      << "the clutch at a standstill";
  const float toSixty = jeep.runUntil(12, [&] { return jeep.kmh() >= 60; });
  report("0 to 60 km/h", toSixty, "s");
  EXPECT_LT(toSixty, 6);
  jeep.letGo(Key::W);
  jeep.hold(Key::S);
  const Vec3 from = jeep.car().position();
  // The wait ends just above zero because S, held on past a standstill, puts the jeep into
  // reverse.
  const float stopping = jeep.runUntil(8, [&] { return jeep.forwardKmh() < 0.5f; });
  const float distance = length(jeep.car().position() - from);
  report("60 to 0 km/h", stopping, "s");
  report("stopping distance from 60 km/h", distance, "m");
  EXPECT_LT(distance, 25);
  EXPECT_GT(jeep.car().up().y, 0.99f);
}

TEST(JeepHandling, ReversesFromAStandstill) {
  VehicleWorld jeep;
  jeep.getIn();
  jeep.hold(Key::S);
  const float toTen = jeep.runUntil(8, [&] { return jeep.forwardKmh() <= -10; });
  report("0 to 10 km/h backwards", toTen, "s");
  EXPECT_LT(toTen, 4);
  EXPECT_EQ(jeep.controller().direction, -1);
  jeep.letGo(Key::S);
  jeep.hold(Key::W);
  // W goes down while the jeep still rolls back, so the wait runs through standstill to 5 km/h
  // forwards before the gear is checked.
  jeep.runUntil(6, [&] { return jeep.forwardKmh() > 5; });
  EXPECT_EQ(jeep.controller().direction, 1) << "forward again after the brake is let go";
}

TEST(JeepHandling, ClimbsATwentyDegreeSlope) {
  // The flat slab's top lies at y = 0 and ends at z = 0 (centre -10, half length 10). The ramp's
  // box is shifted so that its top edge starts at the pivot there, which leaves no step between
  // the two. Tilted by 20 degrees, its 120 m rise about 41 m, so the 10 m mark is well within its
  // length.
  VehicleWorld jeep(
      "vehicles/Jeep",
      "Ground: {position: [0, -0.5, -10], tag: Concrete, components: {BoxCollider: {size: [40, 1, 20]}}}\n"
      "Ramp: {position: [0, 0, 0], rotation: [-20, 0, 0], tag: Concrete, "
      "components: {BoxCollider: {size: [40, 1, 120], center: [0, -0.5, 60]}}}");
  jeep.car().setPosition({0, 0.1f, -8});
  jeep.world.runFor(1);
  jeep.getIn();
  jeep.hold(Key::W);
  const float climbed = jeep.runUntil(20, [&] { return jeep.car().position().y > 10; });
  report("10 m up a 20 degree slope", climbed, "s");
  report("speed on a 20 degree slope", jeep.kmh(), "km/h");
  EXPECT_LT(climbed, 12);
}

TEST(JeepHandling, TurnsAtFullLockWithoutRollingAndSlidesOnTheHandbrake) {
  VehicleWorld jeep;
  jeep.getIn();
  jeep.hold(Key::W);
  jeep.hold(Key::D);
  float lowest = 1;
  float turned = 0;
  float heading = jeep.car().eulerAngles().y;
  for (int frame = 0; frame < 900; ++frame) {
    jeep.world.runFrames(1);
    lowest = std::min(lowest, jeep.car().up().y);
    const float now = jeep.car().eulerAngles().y;
    // The turn is summed in small folded steps because the heading wraps: from 358 to 3 degrees
    // adds 5. Start and end headings alone could not tell 400 degrees from 40.
    turned += std::remainder(now - heading, 360.0f);
    heading = now;
  }
  report("lowest up at full lock", lowest, "");
  report("turned at full lock in 15 s", turned, "degrees");
  report("speed at full lock", jeep.kmh(), "km/h");
  EXPECT_GT(lowest, 0.9f) << "it rolls in a full-lock turn";
  EXPECT_GT(turned, 360);

  jeep.letGo(Key::D);
  // The jeep has to be both fast enough and upright again after the turn. If 15 s pass first, the
  // slide starts from whatever speed there is, which the report shows.
  jeep.runUntil(15, [&] { return jeep.kmh() >= 55 && jeep.car().up().y > 0.99f; });
  const float before = jeep.kmh();
  jeep.letGo(Key::W);
  jeep.hold(Key::A);
  jeep.hold(Key::Space);
  float widest = 0;
  for (int frame = 0; frame < 90; ++frame) {
    jeep.world.runFrames(1);
    // The angle between where the nose points and where the car moves: 0 when it rolls straight
    // ahead, 90 when it slides fully sideways.
    widest = std::max(widest, angleBetween(jeep.car().forward(), jeep.body().velocity()));
  }
  report("handbrake slide from", before, "km/h");
  report("widest slide angle on the handbrake", widest, "degrees");
  EXPECT_GT(widest, 15);
  EXPECT_GT(jeep.car().up().y, 0.8f);
}

TEST(JeepHandling, KeepsToTheGroundAtTopSpeed) {
  VehicleWorld jeep;
  jeep.getIn();
  jeep.hold(Key::W);
  float lowest = 10;
  float fastest = 0;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    jeep.world.runFrames(1);
    lowest = std::min(lowest, jeep.car().position().y);
    fastest = std::max(fastest, jeep.kmh());
  }
  report("top speed", fastest, "km/h");
  EXPECT_GT(lowest, -0.1f) << "it sank into the ground";
  EXPECT_GT(fastest, 90);
}

}  // namespace
}  // namespace kelvard
