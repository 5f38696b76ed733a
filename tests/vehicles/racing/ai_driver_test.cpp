/*
 * Tests the racing opponents: first the racing line as plain geometry with speeds, then a driver
 * that follows a route, heeds a brake zone, turns about, backs off a wall and chases a player's
 * car, and last the older spawner. The opponents are made by spawners in scenes written as text,
 * so frames run after loading before a car is looked up. The driving tests then step the world and
 * judge the car by its place, speed and gear.
 */
#include <cmath>
#include <map>

#include "../vehicle_world.h"
#include "platform/scene/scenes.h"
#include "vehicles/racing/ai_driver.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/race_start.h"

namespace kelvard {
namespace {

/// A closed route round a 100 by 60 metre block, its corners cut at 45 degrees.
std::vector<Vec3> blockRoute() {
  // The first point is not repeated at the end; the stretch from the last point back to it closes
  // the block.
  return {{0, 0, 0}, {0, 0, 40}, {10, 0, 50}, {90, 0, 50}, {100, 0, 40}, {100, 0, 0}, {90, 0, -10}, {10, 0, -10}};
}

TEST(RacingLine, KeepsToTheRoadCutsTheBendsAndSlowsBeforeThem) {
  const RacingLine line(blockRoute(), 5);
  ASSERT_GT(line.size(), 60);
  float furthest = 0;
  for (int i = 0; i < line.size(); ++i)
    furthest = std::max(furthest, length(horizontal(line.at(i) - line.middleAt(i))));
  // The road reaches 5 m to either side of its middle; the extra centimetre is for rounding.
  EXPECT_LE(furthest, 5.01f) << "the line leaves the road";

  // Through the corner at (0, 40)-(10, 50) the line runs inside the route, toward the block's middle.
  const Vec3 corner{5, 0, 45}, inside{50, 0, 20};
  const int atCorner = line.nearest(corner, 0);
  // Both distances run to the block's middle, and the line has to pass more than 1 m nearer to it
  // than the road's middle does at the same index.
  EXPECT_LT(distance(line.at(atCorner), inside), distance(line.middleAt(atCorner), inside) - 1)
      << "the line does not cut the bend";

  // Speeds here are in metres per second, hence the factor 3.6 in the printout: a top of 60 is 216
  // km/h.
  const RacingLine::Grip grip{.cornering = 7, .braking = 7, .top = 60};
  const float inBend = line.speedAt(atCorner, grip);
  const float midStraight = line.speedAt(line.nearest({50, 0, 50}, 0), grip);
  // This point is where the straight ends and the next corner's cut begins. A lower speed here
  // than mid straight shows that the line brakes ahead of a bend and not only in it.
  const float beforeBend = line.speedAt(line.nearest({90, 0, 50}, 0), grip);
  std::printf("[ figure   ] racing line: %.0f km/h in a corner, %.0f before the next, %.0f mid straight\n",
              inBend * 3.6f, beforeBend * 3.6f, midStraight * 3.6f);
  EXPECT_LT(inBend, midStraight);
  EXPECT_LT(beforeBend, midStraight) << "no braking before the bend";
  // The second line has the same route and width, so the index still means the same point and only
  // the cornering grip differs, 9 against 7.
  EXPECT_GT(RacingLine(blockRoute(), 5).speedAt(atCorner, {.cornering = 9, .braking = 7, .top = 60}), inBend)
      << "more grip, more speed";
}

/// An opponent on a straight route across a wide floor, made by a spawner in a racing scene, as in a race.
struct Opponent {
  explicit Opponent(const std::string& extra = "") : world({.registry = gameRegistry(), .files = scene(extra)}) {
    scenes().load("Drift_AiTest");
    world.runFrames(3);
  }
  // The waypoints lie straight ahead of the spawner along z, from 400 to 1200, so a test can read
  // progress from z alone. `extra` lands at the end as further entries of the objects map, so its
  // text has to be indented by two spaces.
  static std::map<std::string, std::string> scene(const std::string& extra) {
    std::string text = "objects:\n  ";
    text.append(VehicleWorld::kFlat);
    text.append("\n  Route:\n    components: {AiWaypointsContainer: {waypoints: [P0, P1, P2]}}\n    children:\n");
    text.append("      P0: {position: [0, 0, 400]}\n      P1: {position: [0, 0, 800]}\n");
    text.append("      P2: {position: [0, 0, 1200]}\n");
    text.append("  Spawner: {position: [0, 0.4, 0], components: {r_OffroadAISpawner: ");
    text.append("{spawningVehicles: [racing/cars/Hatchback], m_Container: Route, m_SpawnPoint: 0, pace: 1}}}\n");
    text.append(extra);
    return {{"scenes/Drift_AiTest.yaml", text}};
  }
  // The car is looked up beneath the spawner on each call, which works only once the spawner has
  // made it.
  AiCarController& driver() const { return *world.object("Spawner").inChildren<AiCarController>(); }
  SceneObject& car() const { return driver().object(); }
  float kmh() const { return driver().get<CarController>()->speed; }

  TestWorld world;
};

TEST(AiDriver, SlowsToTheBrakeZonesSpeedInsideItAndGathersPaceAfter) {
  Opponent opponent(
      "  Zone: {position: [0, 1, 250], components: {BoxCollider: {size: [40, 6, 200], isTrigger: true}, "
      "AiBrakeZone: {targetSpeed: 40}}}");
  float fastestBefore = 0, fastestLate = 0, fastestAfter = 0;
  SceneObject& car = opponent.car();
  bool keptInZone = true;
  // Runs for at most 60 seconds. The zone spans z = 150 to 350 (centre 250, length 200), and the
  // windows below follow from that: up to 150 the car is at its own pace, from 260 it has had 110
  // m to slow down, and past 352 its centre is out of the zone.
  for (int frame = 0; frame < 60 * 60 && car.position().z < 420; ++frame) {
    opponent.world.runFrames(1);
    const float z = car.position().z;
    if (z < 150) fastestBefore = std::max(fastestBefore, opponent.kmh());
    if (z > 260 && z < 345) fastestLate = std::max(fastestLate, opponent.kmh());
    // Only the inner stretch counts, clear of the edges where the car is partly in. One frame with
    // the flag lost leaves the result false for good.
    if (z > 200 && z < 300) keptInZone = keptInZone && opponent.driver().inBrakeZone;
    if (z > 352) fastestAfter = std::max(fastestAfter, opponent.kmh());
  }
  report("before the brake zone", fastestBefore, "km/h");
  report("late in a 40 km/h brake zone", fastestLate, "km/h");
  report("after it", fastestAfter, "km/h");
  EXPECT_TRUE(keptInZone) << "the zone was forgotten inside it";
  EXPECT_GT(fastestBefore, 60);
  EXPECT_LT(fastestLate, 46) << "the zone's speed is not kept";
  EXPECT_FALSE(opponent.driver().inBrakeZone);
  EXPECT_GT(fastestAfter, fastestLate + 10);
}

TEST(AiDriver, TurnedRoundItComesAboutInsteadOfDrivingTheRouteBackwards) {
  Opponent opponent;
  opponent.world.runFor(3);
  SceneObject& car = opponent.car();
  const float from = car.position().z;
  car.setRotation(fromEuler({0, 180, 0}) * car.rotation());
  // The old velocity would carry the car on along the route tail first, and those metres would
  // count as progress.
  car.get<RigidBody>()->setVelocity(Vec3(0));
  opponent.world.runFor(12);
  report("facing the way on after being turned round", car.forward().z, "of 1");
  // Forward z is 1 when the car faces along the route and -1 when it faces back; 0.9 allows about
  // 26 degrees to either side.
  EXPECT_GT(car.forward().z, 0.9f) << "it still faces back";
  EXPECT_GT(car.position().z, from + 20) << "it drove the route backwards";
  EXPECT_LT(std::abs(car.position().x), 30) << "it wandered off";
}

TEST(AiDriver, AgainstAWallItBacksOutForTwoSecondsAndDrivesOnWhateverItsReverseGearReaches) {
  Opponent opponent("  Wall: {position: [0, 1, 60], components: {BoxCollider: {size: [60, 4, 1]}}}");
  SceneObject& car = opponent.car();
  CarController& controller = *opponent.driver().get<CarController>();
  controller.maxspeed = 60;  // short gears: it backs out well below the speed that ends backing out
  // Steps until `done` holds or the limit is reached and returns the seconds passed. Running out
  // of time is no failure by itself, so the callers check the state or the returned time
  // afterwards.
  const auto secondsUntil = [&](float limit, auto done) {
    int frames = 0;
    for (; frames < static_cast<int>(limit * 60) && !done(); ++frames) opponent.world.runFrames(1);
    return static_cast<float>(frames) / 60;
  };
  // Low speed alone would end the wait at the start, where the car has yet to gather pace, so it
  // must also be near the wall at z = 60.
  secondsUntil(30, [&] { return car.position().z > 50 && opponent.kmh() < 1; });
  const float atWall = car.position().z;
  ASSERT_GT(atWall, 50) << "it never reached the wall";
  secondsUntil(4, [&] { return controller.direction == -1; });
  ASSERT_EQ(controller.direction, -1) << "it does not back out";
  // Timed from the reverse gear being seen until the gear is 1 again; a driver that never stops
  // backing out would return the full 6 seconds.
  const float reversing = secondsUntil(6, [&] { return controller.direction == 1; });
  report("backing out from the wall", reversing, "s");
  EXPECT_LT(reversing, 2.5f) << "it backs on and on";
  EXPECT_GT(atWall - car.position().z, 2) << "it did not back away";
}

TEST(AiDriver, ChasesTheNearestPlayerCarWithinItsDetector) {
  Opponent opponent(
      "  Registry: {components: {CarSceneRegistry: {}}}\n"
      "  Target: {use: racing/cars/Coupe, tag: Player, position: [60, 0.4, 60]}");
  CarSceneRegistry::RegisterPlayer(opponent.world.get<CarController>("Target"), false);
  opponent.driver()._AIType = AIType::ChaseTarget;
  opponent.world.runFor(0.5);
  ASSERT_TRUE(opponent.driver().targetChase) << "the player car within the detector is not seen";
  EXPECT_EQ(opponent.driver().targetChase->name(), "Target");
  // The target stands 60 m across and 60 m ahead of the spawner, so this is roughly 85 m and the
  // chaser has to get within about 28.
  const float before = distance(opponent.car().position(), opponent.world.object("Target").position());
  opponent.world.runFor(6);
  const float after = distance(opponent.car().position(), opponent.world.object("Target").position());
  report("chaser's distance to its target after 6 s", after, "m");
  EXPECT_LT(after, before / 3) << "it does not close in";

  // The radius shrinks and the target moves far off, so it is out of range however close the chase
  // came; two frames then let the list catch up.
  opponent.driver().detectorRadius = 1;
  opponent.world.object("Target").setPosition({300, 0.4f, 300});
  opponent.world.runFrames(2);
  EXPECT_TRUE(opponent.driver().targetsInZone.empty()) << "a car beyond the detector stays in its list";
}

TEST(OlderSpawner, KeepsItsOpponentToItsTopSpeedWithoutDriftsOrRoadProbeAndGivesBackControl) {
  // The route has no waypoints, as this test looks at how the spawner sets its car up and not at
  // how the car drives.
  TestWorld world({.registry = gameRegistry(),
                   .files = {{"scenes/Drift_OldSpawner.yaml",
                              "objects:\n  Route: {components: {AiWaypointsContainer: {}}}\n"
                              "  Spawner: {components: {r_OffroadAISpawner_driftold: {spawningVehicles: "
                              "[racing/cars/Muscle], m_AIMaxSpeed: 80, m_Container: Route}}}\n"}}});
  scenes().load("Drift_OldSpawner");
  world.runFrames(3);
  const Ref<CarController> car = world.object("Spawner").inChildren<CarController>();
  ASSERT_TRUE(car);
  EXPECT_EQ(car->maxspeed, 80);
  EXPECT_EQ(car->wheelTypeChoise, WheelType::AWD);
  EXPECT_FALSE(car->get<DriftFeed>()->useDriftManager);
  EXPECT_FALSE(car->object().find("Raycast Spot")->activeSelf());
  // The spawner has to refer to the very object on the car that was just found inactive.
  EXPECT_EQ(world.get<r_OffroadAISpawner_driftold>("Spawner").rcp, car->object().find("Raycast Spot"));
  EXPECT_TRUE(car->get<CarRandomColor>()->colSet) << "not painted at once";
  // The expected colour is read from the car itself, so the check holds whichever paint it was
  // given.
  EXPECT_EQ(car->get<CarLaps>()->carColor, paintOf(car->object()));
  // Control is taken away by hand, and a single frame has to be enough to bring it back.
  car->canControl = false;
  world.runFrames(1);
  EXPECT_TRUE(car->canControl) << "control is not given back";
}

}  // namespace
}  // namespace kelvard
