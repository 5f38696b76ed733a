/*
 * Drives a car on four wheel colliders and checks its ride height, its speed up and down, its
 * cornering and its turning on the spot. The fixture builds the floor and the car and collects the
 * wheels; tests set controls through set(), run the world and read the body's motion. Controls
 * stay as they were set until they are set again, which is why reach() clears the torque when it
 * is done.
 */
#include "platform/physics/wheel_collider.h"

#include "platform/physics/physics_scene.h"

namespace kelvard {
namespace {

class FourWheels : public testing::Test {
 protected:
  FourWheels() {
    world.build(kFloor + R"(
Car:
  position: [0, 0.8, 0]
  components: {BoxCollider: {size: [1.8, 0.8, 4], center: [0, 0.3, 0]}, RigidBody: {mass: 1300, centerOfMass: [0, -0.1, 0]}}
  children:
    FrontLeft: {position: [-0.8, 0, 1.3], components: {WheelCollider: {}}}
    FrontRight: {position: [0.8, 0, 1.3], components: {WheelCollider: {}}}
    RearLeft: {position: [-0.8, 0, -1.3], components: {WheelCollider: {}}}
    RearRight: {position: [0.8, 0, -1.3], components: {WheelCollider: {}}})");
    // The tests count on the order of the children: indices 0 and 1 are the front pair, and even
    // indices are on the left.
    wheels = car().allInChildren<WheelCollider>();
  }

  void set(float WheelCollider::*control, float front, float rear) {
    for (int index = 0; index < 4; ++index) (*wheels[index]).*control = index < 2 ? front : rear;
  }
  void reach(float speed) {
    set(&WheelCollider::motorTorque, 500, 500);
    // The 600 frames are an upper bound, so a car that never gets up to speed fails the checks
    // after this and does not hang the test.
    for (int frame = 0; frame < 600 && length(body().velocity()) < speed; ++frame) world.runFrames(1);
    set(&WheelCollider::motorTorque, 0, 0);
  }
  float driftAngle() { return angleBetween(car().forward(), body().velocity()); }
  SceneObject& car() { return world.object("Car"); }
  RigidBody& body() { return world.get<RigidBody>("Car"); }

  TestWorld world;
  std::vector<Ref<WheelCollider>> wheels;
};

TEST_F(FourWheels, RestsAtItsRideHeightAndHoldsASlopeWithoutCreeping) {
  world.runFor(3);
  EXPECT_THAT(car().position(), IsNear(Vec3(0, 0.55f, 0), 0.005));
  // The hub stands one wheel radius, 0.4, above the floor.
  EXPECT_NEAR(wheels[0]->hubPosition().y, 0.4, 0.005);

  world.object("Floor").setEulerAngles({15, 0, 12});
  // The car is turned like the floor, so that it lands on all its wheels.
  car().setPose({0, 0.7f, 0}, fromEuler(15, 0, 12));
  set(&WheelCollider::brakeTorque, 2000, 2000);
  world.runFor(3);
  const Vec3 parked = car().position();
  for (int frame = 0; frame < 600; ++frame) {
    body().addForce(-kUp);  // keeps it awake, as a car's downforce does
    world.runFrames(1);
  }
  EXPECT_THAT(car().position(), IsNear(parked, 0.002));
}

TEST_F(FourWheels, AcceleratesByItsTorqueAndBrakesStraight) {
  world.runFor(4);
  set(&WheelCollider::motorTorque, 500, 500);
  world.runFor(5);
  // Four wheels at 500 Nm and 0.4 m push with 5000 N, which gives 1300 kg about 3.85 m/s², or 19.2
  // m/s in 5 s. The car is expected to stay a little under that.
  EXPECT_THAT(body().velocity(), IsNear(kForward * 18.4f, 0.4));
  EXPECT_NEAR(wheels[0]->rpm() / 60 * 2 * kPi * 0.4f, body().velocity().z, 2);

  const Vec3 start = car().position();
  set(&WheelCollider::motorTorque, 0, 0);
  set(&WheelCollider::brakeTorque, 1350, 800);
  world.runFor(4);
  // Stopping from 18.4 m/s in 22 m takes about 7.7 m/s² and 2.4 s, so the car stands well before
  // the 4 s are over.
  EXPECT_THAT(car().position() - start, IsNear(kForward * 22.0f, 2));
  EXPECT_LT(length(body().velocity()), 0.01f);
}

TEST_F(FourWheels, GripsInABendAndSlidesOnTheHandbrake) {
  reach(20);
  set(&WheelCollider::steerAngle, 2, 0);
  world.runFor(1.5);
  // Axles 2.6 m apart and a steering angle of 2 degrees make a bend of about 74 m radius, and 20 /
  // 74 is 0.27 rad/s.
  EXPECT_NEAR(body().angularVelocity().y, 0.25, 0.06);
  EXPECT_LT(driftAngle(), 5);

  set(&WheelCollider::brakeTorque, 0, 4000);
  world.runFor(1);
  EXPECT_GT(driftAngle(), 20);
  EXPECT_LT(wheels[3]->groundHit().value().sidewaysSlip, -0.3f);
  EXPECT_EQ(wheels[3]->rpm(), 0);
  EXPECT_GT(car().up().y, 0.98f);
}

TEST_F(FourWheels, SurvivesALongFallAndTurnsOnTheSpotLikeATank) {
  car().setPosition({0, 30, 0});
  world.runFor(7);
  EXPECT_NEAR(car().position().y, 0.55, 0.01);
  const Vec3 spot = car().position();
  // The left wheels drive forward and the right ones back, which turns the car to the right
  // without moving it off its spot.
  for (int index = 0; index < 4; ++index) wheels[index]->motorTorque = index % 2 == 0 ? 2000 : -2000;
  world.runFor(1.5);
  EXPECT_GT(body().angularVelocity().y, 0.25f);
  EXPECT_THAT(car().position(), IsNear(spot, 0.3));
}

}  // namespace
}  // namespace kelvard
