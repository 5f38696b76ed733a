/*
 * Slows a fast forward slide by pushing the body against its own horizontal motion on each physics
 * step, provided that every wheel touches the ground.
 */
#include "vehicles/racing/drift_assist.h"

#include <cmath>

#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"

namespace kelvard {

void DriftAssist::describe(Type<DriftAssist>& type) {
  type.field("scrub", &DriftAssist::scrub)
      .field("from", &DriftAssist::from)
      .field("fullAt", &DriftAssist::fullAt)
      .field("leastAngle", &DriftAssist::leastAngle);
}

void DriftAssist::onPhysicsStep() {
  const Ref<CarController> car = get<CarController>();
  const Ref<RigidBody> body = car ? car->rigid : Ref<RigidBody>();
  if (!body) return;
  for (const Ref<CarWheel>& wheel : car->allWheelColliders)
    if (!wheel->wheelCollider || !wheel->wheelCollider->isGrounded()) return;
  const Vec3 going = horizontal(body->velocity());
  const float speed = length(going);
  // With the defaults, 65 km/h gives 15 / 30, or half strength. The divisor is held to at least 1
  // in case both limits are equal.
  const float share = clamp01((speed * 3.6f - from) / std::max(fullAt - from, 1.f));
  if (share <= 0) return;
  const Vec3 heading = normalized(horizontal(object().forward()));
  const Vec3 along = going / speed;
  const float ahead = dot(along, heading);
  // Backwards or spun round, a slide is not a drift.
  if (ahead <= 0) return;
  const float sideways = std::abs(dot(along, cross(kUp, heading)));
  if (std::asin(std::min(sideways, 1.f)) < toRadians(leastAngle)) return;
  // Capped at the present speed, so the push can stop the car but not send it backwards.
  const float slowing = std::min(scrub * sideways * share * frameTime(), speed);
  body->addForce(-along * slowing, ForceMode::VelocityChange);
}

}  // namespace kelvard
