/*
 * Turns wheel contact and body motion into small corrections on the rigid body. `onPhysicsStep`
 * runs `antiRoll`, then `driftDetection`, and later `aids`, which calls `steeringAid` itself. Some
 * results travel through shared fields instead of forces: `driftAngle` feeds the counter-steer
 * that `deriveInputs` adds on its next call, and the front wheels' sideways stiffness is lowered
 * while slide and steering have opposite signs. A wheel off the ground reads as zero slip here,
 * but as fully extended to the anti-roll bars.
 */
#include <algorithm>
#include <cmath>

#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"

// What keeps a car on its wheels and pointed where it goes: the anti-roll bars, the steering and traction helpers,
// the stability program's slip readings, and the drift reading that counter-steers.

namespace kelvard {

void CarController::antiRoll() {
  const auto travel = [](const Ref<CarWheel>& wheel) {
    if (!wheel || !wheel->wheelCollider || !wheel->wheelCollider->isGrounded()) return 1.0f;
    return 1 - wheel->wheelCollider->compression();
  };
  const auto push = [&](const Ref<CarWheel>& wheel, float force) {
    if (!wheel || !wheel->wheelCollider || !wheel->wheelCollider->isGrounded()) return;
    rigid->addForceAtPosition(object().up() * force, wheel->object().position());
  };
  const auto bar = [&](const Ref<CarWheel>& a, const Ref<CarWheel>& b, float stiffness) {
    if (stiffness == 0) return;
    // With compressions 0.7 at a and 0.2 at b, travel is 0.3 and 0.8; at stiffness 1000 the force
    // is -500, so a is pushed up by 500 and b down by 500.
    const float force = (travel(a) - travel(b)) * stiffness;
    push(a, -force);
    push(b, force);
  };
  bar(FrontLeftWheelCollider, FrontRightWheelCollider, antiRollFrontHorizontal);
  bar(RearLeftWheelCollider, RearRightWheelCollider, antiRollRearHorizontal);
  bar(FrontLeftWheelCollider, RearLeftWheelCollider, antiRollVertical);
  bar(FrontRightWheelCollider, RearRightWheelCollider, antiRollVertical);
}

void CarController::driftDetection() {
  if (!RearRightWheelCollider || !RearRightWheelCollider->wheelCollider) return;
  const auto& hit = RearRightWheelCollider->wheelCollider->groundHit();
  const float sideways = hit ? hit->sidewaysSlip : 0;
  // Uses `driftingNow` from the previous step, as it is updated below: slip must pass 0.25 on one
  // step before the next yields a drift angle.
  driftAngle = speed > 1 && driftingNow ? sideways : 0;
  driftingNow = std::abs(sideways) > 0.25f;
}

void CarController::aids() {
  const auto sidewaysSlip = [](const Ref<CarWheel>& wheel) {
    if (!wheel || !wheel->wheelCollider || !wheel->wheelCollider->groundHit()) return 0.0f;
    return wheel->wheelCollider->groundHit()->sidewaysSlip;
  };
  const Vec3 up = object().up();
  const float yawRate = rigid->angularVelocity().y;
  if (steeringHelper) steeringAid(frameTime());
  if (tractionHelper) {
    Vec3 planar = rigid->velocity() - up * dot(rigid->velocity(), up);
    // Near standstill the direction becomes zero instead of a division by almost nothing; `angle`
    // is then 0 and the stiffness stays 1.
    planar = length(planar) < 0.00001f ? Vec3(0) : normalize(planar);
    angle = -std::asin(std::clamp(dot(cross(object().forward(), planar), up), -1.0f, 1.0f));
    angularVelo = yawRate;
    for (const Ref<CarWheel>& wheel : {FrontLeftWheelCollider, FrontRightWheelCollider}) {
      if (!wheel || !wheel->wheelCollider) continue;
      // At strength 0.1 a yaw rate of 2 leaves 0.8 of the stiffness, and 10 or more leaves none.
      wheel->tractionHelpedSidewaysStiffness = angle * wheel->wheelCollider->steerAngle < 0
                                                   ? 1 - clamp01(tractionHelperStrength * std::abs(angularVelo))
                                                   : 1;
    }
  }
  if (angularDragHelper) rigid->angularDrag = 10 * clamp01(speed * angularDragHelperStrength / 1000);
  if (ESP) {
    // The slips are summed with their signs: 0.15 on both wheels gives 0.3 and passes a threshold
    // of 0.25, while opposite slips cancel.
    frontSlip = sidewaysSlip(FrontLeftWheelCollider) + sidewaysSlip(FrontRightWheelCollider);
    rearSlip = sidewaysSlip(RearLeftWheelCollider) + sidewaysSlip(RearRightWheelCollider);
    underSteering = std::abs(frontSlip) >= ESPThreshold;
    overSteering = std::abs(rearSlip) >= ESPThreshold;
    ESPAct = underSteering || overSteering;
  }
}

void CarController::steeringAid(float step) {
  // Two markers above the car: one turns with the front wheels, one eases toward where the car is going. The body is
  // turned from the second toward the first, and its velocity a little toward where it now faces.
  const auto marker = [&](Ref<SceneObject>& made, const char* name, Vec3 at) {
    if (made) return true;
    if (const Ref<SceneObject> found = object().find(name)) {
      made = found;
      return true;
    }
    made = createObject(name, &object());
    made->setLocalPosition(at);
    made->setLocalScale({0.1f, 0.1f, 3});
    return false;
  };
  // Called before the test below so that both markers are made in the same step; the aid itself
  // starts on the following one.
  const bool steering = marker(steeringDirection, "Steering Direction", {1, 2, 0});
  if (!marker(velocityDirection, "Velocity Direction", {-1, 2, 0}) || !steering) return;
  for (const Ref<CarWheel>& wheel : allWheelColliders) {
    if (!wheel->wheelCollider || !wheel->wheelCollider->isGrounded()) return;
  }
  const float forward = forwardVelocity();
  // Yaw rate in degrees a second, faded out below 1 m/s and negated in reverse. A rate of 1 rad/s
  // gives 57.3, so the marker aims at 19.1 degrees.
  velocityAngle = rigid->angularVelocity().y * std::clamp(forward, -1.0f, 1.0f) * 57.2958f;
  const Quat wanted = fromEuler(0, std::clamp(velocityAngle / 3, -45.0f, 45.0f), 0);
  velocityDirection->setLocalRotation(slerp(velocityDirection->localRotation(), wanted, clamp01(20 * step)));
  const float steered = FrontLeftWheelCollider && FrontLeftWheelCollider->wheelCollider
                            ? FrontLeftWheelCollider->wheelCollider->steerAngle
                            : 0;
  steeringDirection->setLocalRotation(fromEuler(0, steered, 0));
  const Quat a = steeringDirection->localRotation();
  const Quat b = velocityDirection->localRotation();
  const float sign = a.y > b.y ? 1.0f : -1.0f;
  const float apart = std::abs(dot(a, b)) > 0.999999f ? 0 : angleBetween(a, b);
  // The angle apart is taken in radians: a gentle pull that leaves a slide to the driver.
  rigid->addRelativeTorque(
      kUp * (sign * toRadians(apart) * std::clamp(forward, -10.0f, 10.0f) / 1000 * steerHelperAngularVelStrength),
      ForceMode::VelocityChange);
  const float yaw = object().eulerAngles().y;
  // Skips the velocity turn when yaw jumps, as when it wraps from 359 to 1 or changed much while a
  // wheel was airborne.
  if (std::abs(oldRotation - yaw) < 10) {
    rigid->setVelocity(rotationAbout(kUp, (yaw - oldRotation) * steerHelperLinearVelStrength * 0.5f) *
                       rigid->velocity());
  }
  oldRotation = yaw;
}
}  // namespace kelvard
