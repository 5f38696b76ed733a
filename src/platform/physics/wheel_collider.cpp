/*
 * Keeps a wheel's suspension and spin for display, evaluates tyre grip, and tells the rigid body
 * above whenever the wheel comes, goes or changes parents.
 */
#include "platform/physics/wheel_collider.h"

#include <stdexcept>

#include "platform/physics/world/body_proxy.h"
#include "platform/scene/type.h"

namespace kelvard {

void WheelFrictionCurve::describe(Type<WheelFrictionCurve>& type) {
  using Self = WheelFrictionCurve;
  type.field("extremumSlip", &Self::extremumSlip).field("extremumValue", &Self::extremumValue);
  type.field("asymptoteSlip", &Self::asymptoteSlip).field("asymptoteValue", &Self::asymptoteValue);
  type.field("stiffness", &Self::stiffness);
}

float WheelFrictionCurve::evaluate(float slip) const {
  const float rise = inverseLerp(0, extremumSlip, std::abs(slip));
  // A parabola that is level at its top, where the second part takes over without a kink. With the
  // default curve a slip of 0.2 gives 0.5 * 1.5 = 0.75, and a slip of 0.6, halfway down, gives
  // 0.75 again.
  if (rise < 1) return stiffness * extremumValue * rise * (2 - rise);
  const float fall = inverseLerp(extremumSlip, asymptoteSlip, std::abs(slip));
  return stiffness * lerp(extremumValue, asymptoteValue, fall * fall * (3 - 2 * fall));
}

void WheelCollider::describe(Type<WheelCollider>& type) {
  using Self = WheelCollider;
  type.field("radius", &Self::radius).field("mass", &Self::mass).field("dampingRate", &Self::dampingRate);
  type.field("suspensionDistance", &Self::suspensionDistance).field("targetPosition", &Self::targetPosition);
  type.field("spring", &Self::spring).field("damper", &Self::damper).field("forceHeight", &Self::forceHeight);
  type.field("forwardFriction", &Self::forwardFriction).field("sidewaysFriction", &Self::sidewaysFriction);
  type.field("speedThreshold", &Self::speedThreshold).field("stepsBelowThreshold", &Self::stepsBelowThreshold);
  type.field("stepsAboveThreshold", &Self::stepsAboveThreshold).field("brakeTorque", &Self::brakeTorque);
  type.state("motorTorque", &Self::motorTorque).state("steerAngle", &Self::steerAngle);
}

void WheelCollider::validate() const {
  if (std::min({radius, mass, forwardFriction.extremumSlip, sidewaysFriction.extremumSlip}) <= 0) {
    throw std::invalid_argument("a wheel's radius, mass and extremum slips must be above 0");
  }
}

void WheelCollider::onEnable() {
  // Starts at the resting height: 0.3 metres with a target of 0.5 hangs 0.15 below the object.
  drop_ = suspensionDistance * (1 - targetPosition);
  tellBody();
}

void WheelCollider::onDisable() {
  hit_.reset();
  tellBody();
}

void WheelCollider::onReparented() { tellBody(); }

void WheelCollider::tellBody() {
  const Ref<RigidBody> body = inParents<RigidBody>();
  // The exchange stores the new body and yields the old one. Both must hear of it, since one loses
  // the wheel and the other gains it. A body without a proxy is not running and is passed over.
  for (const Ref<RigidBody>& told : {std::exchange(body_, body), body}) {
    if (told && told->proxy()) told->proxy()->noteNewParts();
  }
}

float WheelCollider::compression() const { return 1 - inverseLerp(0, suspensionDistance, drop_); }

Vec3 WheelCollider::hubPosition() const {
  // The cap keeps the hub within its travel, even if suspensionDistance was shortened after drop_
  // was set.
  return object().position() - object().up() * std::min(drop_, suspensionDistance);
}

Quat WheelCollider::hubRotation() const {
  // The stored angle belongs to the end of the last step, so it is wound back by the part of the
  // step not yet shown: at a fraction of 0.25, three quarters of a step's roll.
  const float shownAngle = rolledAngle_ - spin_ * kPhysicsStep * (1 - clocks().stepFraction);
  return object().rotation() * fromEuler(toDegrees(shownAngle), steerAngle, 0);
}

}  // namespace kelvard
