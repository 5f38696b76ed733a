/*
 * Tests how the car controller sets itself up and answers changes while it runs: behaviour
 * presets, wheels, lights, gears, and the barriers and stunt ground that act on it. Tests change a
 * field or hold a key, step the world and then read the result from the controller or from the
 * physics objects behind it. Changes are picked up at the car's own step, which is why a few
 * frames are run before most checks.
 */
#include "platform/physics/colliders.h"
#include "vehicle_world.h"
#include "vehicles/network/vehicle_utilities.h"

namespace kelvard {
namespace {

TEST(CarBehavior, ASelectedBehaviourSetsTheAidsHoldsTheTuningToItsRangesAndReachesTheTyres) {
  VehicleWorld jeep;
  CarController& car = jeep.controller();
  const float steerAngleAtSpeed = car.highspeedsteerAngle;  // 8 degrees, inside the first range
  CarBehavior sport{.behaviorName = "Sport", .ESP = false, .TCS = false};
  sport.highSpeedSteerAngleMinimum = 10;
  sport.highSpeedSteerAngleMaximum = 20;
  // With no more than a minimum given, this can raise the front value but does not touch the rear,
  // which keeps its 7000.
  sport.antiRollFrontHorizontalMinimum = 12000;
  sport.gearShiftingDelayMaximum = 0.2f;
  sport.angularDrag = 0.6f;
  sport.sidewaysFriction.extremumSlip = 0.33f;
  CarBehavior gentle{.behaviorName = "Gentle"};
  gentle.highSpeedSteerAngleMinimum = 2;
  gentle.highSpeedSteerAngleMaximum = 12;
  car.settings.behaviorTypes = {gentle, sport};

  // The range 2 to 12 already holds the car's 8 degrees. The next preset starts at 10, so there
  // the same 8 is raised to 10.
  car.settings.behaviorSelected = 0;
  jeep.world.runFrames(2);
  EXPECT_EQ(car.highspeedsteerAngle, steerAngleAtSpeed) << "a value within the range is kept";
  EXPECT_TRUE(car.ESP);

  car.settings.behaviorSelected = 1;  // chosen while the car runs: it takes the new one at its next step
  jeep.world.runFrames(2);
  EXPECT_FALSE(car.ESP);
  EXPECT_FALSE(car.TCS);
  EXPECT_EQ(car.highspeedsteerAngle, 10);
  EXPECT_EQ(car.antiRollFrontHorizontal, 12000);
  EXPECT_EQ(car.antiRollRearHorizontal, 7000) << "a minimum of 0 leaves the car's own value";
  // Here the maximum acts: a longer delay is brought down to 0.2.
  EXPECT_FLOAT_EQ(car.gearShiftingDelay, 0.2f);
  EXPECT_FLOAT_EQ(jeep.body().angularDrag, 0.6f);
  EXPECT_FLOAT_EQ(car.RearLeftWheelCollider->sidewaysFrictionCurve.extremumSlip, 0.33f);
  // The wheel's own curve and the collider that the physics uses are separate copies, so both have
  // to show the new slip.
  EXPECT_FLOAT_EQ(car.RearLeftWheelCollider->wheelCollider->sidewaysFriction.extremumSlip, 0.33f);
}

TEST(CarBehavior, TheSteeringAidMakesItsMarkersFirstAndEachWheelHangsItsModelFromAPivot) {
  VehicleWorld jeep;
  SceneObject& car = jeep.car();
  const Ref<SceneObject> steering = jeep.car().find("Steering Direction");
  const Ref<SceneObject> velocity = jeep.car().find("Velocity Direction");
  ASSERT_TRUE(steering && velocity);
  EXPECT_EQ(steering->localPosition(), Vec3(1, 2, 0));
  EXPECT_EQ(velocity->localPosition(), Vec3(-1, 2, 0));
  const CarWheel& wheel = *jeep.controller().FrontLeftWheelCollider;
  ASSERT_TRUE(wheel.pivot);
  EXPECT_EQ(wheel.pivot->name(), "Pivot_FrontLeft");
  EXPECT_EQ(wheel.wheelModel->parent(), wheel.pivot);
  // Hanging the model from the pivot must not move it: it stays within a centimetre of the hub.
  EXPECT_LT(length(wheel.wheelModel->position() - wheel.wheelCollider->hubPosition()), 0.01f);
  EXPECT_TRUE(car.find("All Contact Particles"));
}

TEST(CarBehavior, LightsAndIndicatorsAnswerTheirKeys) {
  VehicleWorld jeep;
  CarController& car = jeep.controller();
  jeep.getIn();
  // One frame down and one frame up, so that a second press of the same key counts as a new one.
  const auto press = [&](Key key) {
    jeep.hold(key);
    jeep.world.runFrames(1);
    jeep.letGo(key);
    jeep.world.runFrames(1);
  };
  press(Key::L);
  EXPECT_TRUE(car.lowBeamHeadLightsOn);
  EXPECT_TRUE(car.lowBeamLights.front()->isEnabled());
  // Held, not pressed: the high beam is lit just while the key is down, whereas L switches the low
  // beam and leaves it on.
  jeep.hold(Key::K);
  jeep.world.runFrames(2);
  EXPECT_TRUE(car.highBeamLights.front()->isEnabled()) << "the high beam while held";
  jeep.letGo(Key::K);
  jeep.world.runFrames(2);
  EXPECT_FALSE(car.highBeamLights.front()->isEnabled());
  press(Key::Z);
  EXPECT_EQ(car.indicatorsOn, IndicatorsOn::Left);
  int lit = 0;
  // The 120 frames span two seconds, of which half, 60 frames, should be lit. The margin of 4
  // allows for where in its blink the count begins.
  for (int frame = 0; frame < 120; ++frame) {
    jeep.world.runFrames(1);
    lit += car.leftIndicatorLights.front()->isEnabled() ? 1 : 0;
    EXPECT_FALSE(car.rightIndicatorLights.front()->isEnabled());
  }
  EXPECT_NEAR(lit, 60, 4) << "it blinks half of each second";
  // The hazard lights replace the left indicator that was on. Pressing again turns everything off
  // and does not bring the left one back.
  press(Key::H);
  EXPECT_EQ(car.indicatorsOn, IndicatorsOn::All);
  press(Key::H);
  EXPECT_EQ(car.indicatorsOn, IndicatorsOn::Off);
}

TEST(CarBehavior, AnExtraRearWheelIsDrivenUnlessToldOtherwiseAndHeldByTheHandbrake) {
  std::string ground = VehicleWorld::kFlat;
  // The text opens with a line break so that Truck becomes an entry of its own after the flat
  // ground. It stands 40 m ahead, away from the jeep. The extra wheel and its model are named in
  // two lists and paired by their place in them.
  ground += R"(
Truck:
  use: vehicles/Jeep
  position: [0, 0.1, 40]
  components:
    CarController: {ExtraRearWheelsCollider: [Wheels/Extra], ExtraRearWheelsTransform: [ExtraModel]}
  children:
    ExtraModel: {}
    Wheels:
      children:
        Extra: {position: [0, 0.62, -2], components: {WheelCollider: {radius: 0.45, suspensionDistance: 0.32, spring: 42000, damper: 4200}, CarWheel: {}}}
)";
  VehicleWorld jeep("vehicles/Jeep", ground);
  // Left on, the scanner could put the truck to sleep again, as there is still nobody near it.
  jeep.world.get<IdleProximityScanner>("Truck").setEnabled(false);
  CarController& truck = jeep.world.get<CarController>("Truck");
  truck.setEnabled(true);  // the scanner put it to sleep, nobody being near
  WheelCollider& extra = jeep.world.get<WheelCollider>("Truck/Wheels/Extra");
  // These lines stand in for a driver: the truck counts as driven, its engine runs, and its pedals
  // are set directly. Without externalController the keys would decide the inputs.
  truck.get<VehicleBehaviour>()->IsBeingDriven = true;
  truck.StartEngine(true);
  truck.gasInput = 1;
  truck.handbrakeInput = 0;
  truck.externalController = true;  // driven by the test, not the keys
  jeep.world.runFor(1);
  EXPECT_GT(extra.motorTorque, 0) << "the extra axle is not driven";
  EXPECT_EQ(truck.ExtraRearWheelsCollider.front()->wheelModel->name(), "ExtraModel");
  // Throttle stays down, so the torque can only fall to 0 because of this flag.
  truck.applyEngineTorqueToExtraRearWheelColliders = false;
  jeep.world.runFrames(2);
  EXPECT_EQ(extra.motorTorque, 0);
  truck.gasInput = 0;
  truck.handbrakeInput = 1;
  jeep.world.runFrames(2);
  EXPECT_EQ(extra.brakeTorque, truck.brakeTorque) << "the handbrake lets the extra axle roll";
}

TEST(CarBehavior, AGearTableRebuiltAtRunTimeKeepsGivenShiftSpeedsWhenAskedTo) {
  VehicleWorld jeep;
  CarController& car = jeep.controller();
  car.maxspeed = 140;
  jeep.world.runFrames(2);
  // The second gear ends at two fifths of the top speed, 56 of 140, and shifts up at three
  // quarters of that, 42.
  EXPECT_EQ(car.gears.at(1).maxSpeed, 56) << "a new top speed does not rebuild the table";
  EXPECT_EQ(car.gears.at(1).targetSpeedForNextGear, 42);
  car.autoGenerateTargetSpeedsForChangingGear = false;
  // A value the table would not work out itself: by the same shares, a top speed of 150 gives 60
  // and 45. Seeing 60 beside 77 shows that the table was rebuilt and the shift speed spared.
  car.gears.at(1).targetSpeedForNextGear = 77;
  car.maxspeed = 150;
  jeep.world.runFrames(2);
  EXPECT_EQ(car.gears.at(1).maxSpeed, 60);
  EXPECT_EQ(car.gears.at(1).targetSpeedForNextGear, 77);
}

TEST(VehicleUtilities, AJeepDrivesThroughOnlyItsOwnSidesSpawnBarrierWhichStaysSolidForEveryoneElse) {
  struct Case {
    std::optional<std::string> team;
    std::string barrier;
    bool passes;
  };
  // The last two cases guard against a match of nothing with nothing: neither a jeep without a
  // team nor one with an empty name gets through, even where the barrier's name is empty too.
  const Case cases[] = {{"Red", "Red", true}, {"Red", "Blue", false}, {std::nullopt, "Red", false}, {"", "", false}};
  for (const Case& c : cases) {
    std::string ground = VehicleWorld::kFlat;
    // Doubled braces come out as single ones in the scene text; only the pair inside the quotes is
    // filled, with the team. The quotes keep an empty name a string.
    ground += fmt::format(
        "\nBarrier: {{position: [0, 1, 15], components: {{BoxCollider: {{size: [10, 3, 0.5]}}, SpawnProtection: "
        "{{Team: \"{}\"}}}}}}",
        c.barrier);
    VehicleWorld jeep("vehicles/Jeep", ground);
    jeep.behaviour().teamName = c.team;
    jeep.getIn();
    jeep.hold(Key::W);
    jeep.runUntil(5, [&] { return jeep.car().position().z > 25; });
    const std::string what = c.team.value_or("none") + " at " + c.barrier;
    // The barrier is half a metre thick around z = 15, so a centre beyond 17 has clearly passed
    // it, while a blocked jeep stops short.
    EXPECT_EQ(jeep.car().position().z > 17, c.passes) << what << ": at " << jeep.car().position().z;
    // Nobody else passes with it: a body or vehicle of the other side behind it still meets the barrier.
    EXPECT_FALSE(jeep.world.get<BoxCollider>("Barrier").isTrigger()) << what;
  }
}

TEST(VehicleUtilities, TheStuntGroundForcesItsTuningOnTheCarItWasHandedAndItDrivesOnItsTwoGears) {
  std::string ground = VehicleWorld::kFlat;
  ground += "\nStunts: {components: {r_mapTestStunts: {}}}";
  VehicleWorld jeep("vehicles/Jeep", ground);
  r_mapTestStunts& stunts = jeep.world.get<r_mapTestStunts>("Stunts");
  CarController& car = jeep.controller();
  // Handed over directly, so the test does not depend on how the stunt ground would find a car.
  stunts.SetupVehicle(&car);
  jeep.world.runFrames(2);
  EXPECT_FLOAT_EQ(car.gearShiftingDelay, 0.35f);
  EXPECT_EQ(car.wheelTypeChoise, WheelType::AWD);
  EXPECT_EQ(car.maxspeed, 30);
  EXPECT_EQ(car.totalGears, 2);
  EXPECT_EQ(car.gears.size(), 2u) << "the gear table follows";
  // Both of its gears drive: it pulls away hard and is held at its top speed.
  jeep.getIn();
  jeep.hold(Key::W);
  // runUntil gives the time it took, or the limit when the condition is never met, so a result
  // below 3 means that 20 km/h was reached.
  const float toTwenty = jeep.runUntil(3, [&] { return jeep.kmh() >= 20; });
  EXPECT_LT(toTwenty, 3) << "it never pulls away";
  report("stunt jeep 0 to 20 km/h", toTwenty, "s");
  jeep.world.runFor(3);
  // Gears count from 0, so 1 is the upper of the two.
  EXPECT_EQ(car.currentGear, 1);
  EXPECT_NEAR(jeep.kmh(), 30, 3);
  report("stunt jeep top speed", jeep.kmh(), "km/h");
}

}  // namespace
}  // namespace kelvard
