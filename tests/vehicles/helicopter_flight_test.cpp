/*
 * Flies the helicopter on the keys through lift-off, hover, turn, forward flight and landing, and
 * in a separate test drops it onto the Outpost map. The fixture marks the craft as driven directly
 * on its behaviour instead of seating anyone. The long flight is one continuous sequence, so each
 * stage measures from the pose and speed that the stage before it left.
 */
#include "vehicle_world.h"
#include "vehicles/models/helicopter_controller.h"
#include "vehicles/network/helicopter_behaviour.h"

namespace kelvard {
namespace {

class Helicopter : public testing::Test {
 protected:
  Helicopter() : heli("vehicles/Helicopter") {
    flight().IsBeingDriven = true;
    // Two frames let the components see the flag before a test body starts.
    heli.world.runFrames(2);
  }
  HelicopterBehaviour& flight() { return heli.world.get<HelicopterBehaviour>("Car"); }
  float height() { return heli.car().position().y; }

  VehicleWorld heli;
};

TEST_F(Helicopter, LiftsOffHoldsItsHeightTurnsFliesOnAndLandsWithoutBouncing) {
  heli.world.runFor(1);
  const Vec3 pad = heli.car().position();
  heli.world.runFor(3);
  EXPECT_LT(length(heli.car().position() - pad), 0.01f) << "it creeps on the ground with the engine off";

  heli.hold(Key::Space);
  const float liftOff = heli.runUntil(10, [&] { return height() > 1; });
  report("helicopter lift-off", liftOff, "s");
  heli.runUntil(10, [&] { return height() > 12; });
  heli.letGo(Key::Space);
  // The climb has to die out before the reference height is taken; sampled sooner, leftover climb
  // would count as drift in the 0.6 m check.
  heli.world.runFor(10);
  const float settled = height();
  heli.world.runFor(4);
  report("helicopter hover height", settled, "m");
  report("helicopter height change while hovering 4 s", height() - settled, "m");
  EXPECT_LT(liftOff, 4);
  EXPECT_NEAR(height(), settled, 0.6f) << "it does not hold its height";

  const float heading = heli.car().eulerAngles().y;
  heli.hold(Key::D);
  heli.world.runFor(2);
  heli.letGo(Key::D);
  // The remainder folds the difference into -180 to 180, so a turn from 350 to 40 degrees reads as
  // 50 and not as -310.
  const float turned = std::remainder(heli.car().eulerAngles().y - heading, 360.0f);
  report("helicopter turn in 2 s", turned, "degrees");
  EXPECT_GT(turned, 30);

  const Vec3 before = heli.car().position();
  const SceneObject& airframe = *heli.car().find("**/Airframe");
  // Folded the same way: a nose raised by 5 degrees reads -5 even if the angle comes back as 355,
  // so the limits below work on both sides of level.
  const auto nose = [&] { return std::remainder(airframe.localEulerAngles().x, 360.0f); };  // down being positive
  heli.hold(Key::W);
  heli.world.runFor(4);
  report("helicopter nose down in forward flight", nose(), "degrees");
  EXPECT_GT(nose(), 8) << "the airframe does not lean into forward flight";
  heli.letGo(Key::W);
  const float travelled = length(horizontal(heli.car().position() - before));
  report("helicopter forward flight in 4 s", travelled, "m");
  report("helicopter forward speed", length(heli.body().velocity()) * 3.6f, "km/h");
  EXPECT_GT(travelled, 15);
  EXPECT_GT(heli.car().up().y, 0.95f);

  heli.world.runFor(4);
  EXPECT_LT(std::abs(nose()), 2) << "the airframe does not level out once the flight stops";
  heli.hold(Key::C);
  heli.runUntil(30, [&] { return heli.world.get<HelicopterController>("Car").IsOnGround; });
  heli.letGo(Key::C);
  // Three seconds of frames after touchdown, keeping the greatest height, catch a bounce that a
  // single reading at the end would miss.
  float highest = 0;
  for (int frame = 0; frame < 180; ++frame) {
    heli.world.runFrames(1);
    highest = std::max(highest, height());
  }
  report("helicopter rebound after touching down", highest, "m");
  EXPECT_LT(highest, 0.3f) << "it bounces on landing";
  EXPECT_GT(heli.car().up().y, 0.97f);
}

TEST(HelicopterCrash, AFallFromFortyMetresEndsOnOutpostsGroundNotUnderIt) {
  VehicleWorld heli("vehicles/Helicopter", "Desert: {model: maps/Outpost}");
  heli.world.get<HelicopterBehaviour>("Car").IsBeingDriven = true;
  heli.car().setPosition({0, 40, -30});
  float fastest = 0;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    heli.world.runFrames(1);
    // The peak comes at about the moment of impact and would be gone from a reading after the
    // loop.
    fastest = std::max(fastest, length(heli.body().velocity()));
  }
  report("helicopter falling speed at impact", fastest * 3.6f, "km/h");
  EXPECT_GT(heli.car().position().y, -0.3f) << "it fell through the ground";
}

}  // namespace
}  // namespace kelvard
