/*
 * Holds the settings of a body and passes forces and velocities on to its proxy in the physics
 * world. The proxy exists only while the component is enabled; until then velocities are kept in
 * the component's own fields. Forces go through simulated(), which yields nothing for a body that
 * the simulation does not move, and end in push(). Changes of mass, centre or mobility are stored
 * here, and the proxy is merely told of them.
 */
#include "platform/physics/rigid_body.h"

#include <stdexcept>

#include "platform/physics/world/physics_world.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

bool countsMass(ForceMode mode) { return mode == ForceMode::Force || mode == ForceMode::Impulse; }

/// A value that is not a number would spread to everything that the body touches.
void push(BodyProxy& body, Vec3 linear, Vec3 angular, ForceMode mode) {
  // Adding the two vectors lets one test catch a bad value in either. A push of zero returns
  // before wake(), so a script that applies no force in every step does not keep the body awake.
  if (!isFinite(linear + angular) || (linear == Vec3() && angular == Vec3())) return;
  body.wake();
  // These two modes are handed over as accelerations for the coming step; the others change the
  // velocity at once.
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) return body.accelerate(linear, angular);
  body.motion().linear += linear;
  body.motion().angular += angular;
}

}  // namespace

void RigidBody::describe(Type<RigidBody>& type) {
  type.field("mass", &RigidBody::mass_).field("centerOfMass", &RigidBody::centerOfMass_);
  type.field("isKinematic", &RigidBody::isKinematic_).field("isFrozen", &RigidBody::isFrozen_);
  type.field("useGravity", &RigidBody::useGravity).field("maxAngularVelocity", &RigidBody::maxAngularVelocity);
  type.field("drag", &RigidBody::drag).field("angularDrag", &RigidBody::angularDrag);
  type.field("friction", &RigidBody::friction).field("bounciness", &RigidBody::bounciness);
}

void RigidBody::validate() const {
  if (mass_ <= 0) throw std::invalid_argument("a rigid body's mass must be above 0");
}

void RigidBody::onEnable() {
  proxy_ = &physics().world().addBody(*this);
  // The world must know the body before the colliders on and below the object can be given to it.
  physics().world().reassignColliders(object());
}

void RigidBody::onDisable() {
  velocity_ = angularVelocity_ = {};
  // The member is cleared before removeBody() runs, so from then on the component answers from its
  // own fields, which were just set to zero.
  physics().world().removeBody(*std::exchange(proxy_, nullptr));
}

void RigidBody::onReparented() {
  if (proxy_) physics().world().noteNewHierarchy();
}

BodyProxy* RigidBody::simulated() const {
  if (!proxy_ || !proxy_->isDynamic()) return nullptr;
  // Callers go on to read the inertia and the centre of mass, which must reflect earlier changes
  // to the parts.
  proxy_->refresh();
  return proxy_;
}

void RigidBody::setMass(float kilograms) {
  constexpr float kLightest = 1e-4f;
  // Unlike validate(), this raises a mass of zero or less to 0.0001 kilograms, which keeps the
  // divisions by mass_ defined.
  mass_ = std::max(kilograms, kLightest);
  if (proxy_) proxy_->noteNewParts();
}

Vec3 RigidBody::centerOfMass() const {
  if (centerOfMass_ || !proxy_) return centerOfMass_.value_or(Vec3());
  proxy_->refresh();
  return proxy_->localCenterOfMass();
}

// A shift under 2 millimetres is dropped, so that the body's parts are not marked as changed each
// time. The comparison is with the stored centre, so a slow drift still gets through once it adds
// up.
void RigidBody::setCenterOfMass(Vec3 center) {
  // Vehicles work it out anew in every step, with rounding errors.
  if (centerOfMass_ && distance(*centerOfMass_, center) < 2e-3f) return;
  centerOfMass_ = center;
  if (proxy_) proxy_->noteNewParts();
}

void RigidBody::setKinematic(bool kinematic) { changeMobility(isKinematic_, kinematic); }
void RigidBody::setFrozen(bool frozen) { changeMobility(isFrozen_, frozen); }

void RigidBody::changeMobility(bool& flag, bool value) {
  // The flag already has its new value here, and setting the same value again does nothing. Only
  // switching on stops the body; switching off leaves its velocity alone.
  if (std::exchange(flag, value) == value) return;
  if (value) {
    setVelocity({});
    setAngularVelocity({});
  }
  if (proxy_) proxy_->noteNewMobility();
}

bool RigidBody::isSleeping() const { return !simulated() || !proxy_->isAwake(); }

Vec3 RigidBody::velocity() const { return proxy_ ? proxy_->motion().linear : velocity_; }
Vec3 RigidBody::angularVelocity() const { return proxy_ ? proxy_->motion().angular : angularVelocity_; }
Vec3 RigidBody::velocityAt(Vec3 point) const { return simulated() ? proxy_->motion().velocityAt(point) : velocity(); }

void RigidBody::setVelocity(Vec3 velocity) {
  if (!isFinite(velocity)) return;
  (proxy_ ? proxy_->motion().linear : velocity_) = velocity;
  // Setting zero does not wake a sleeping body.
  if (proxy_ && velocity != Vec3()) proxy_->wake();
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
  if (!isFinite(velocity)) return;
  (proxy_ ? proxy_->motion().angular : angularVelocity_) = velocity;
  if (proxy_ && velocity != Vec3()) proxy_->wake();
}

void RigidBody::addForce(Vec3 force, ForceMode mode) {
  if (BodyProxy* body = simulated()) push(*body, countsMass(mode) ? force / mass_ : force, {}, mode);
}

void RigidBody::addTorque(Vec3 torque, ForceMode mode) {
  if (BodyProxy* body = simulated()) {
    push(*body, {}, countsMass(mode) ? body->motion().inverseInertia * torque : torque, mode);
  }
}

void RigidBody::addRelativeForce(Vec3 force, ForceMode mode) { addForce(object().directionToWorld(force), mode); }
void RigidBody::addRelativeTorque(Vec3 torque, ForceMode mode) { addTorque(object().directionToWorld(torque), mode); }

void RigidBody::addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
  BodyProxy* body = simulated();
  if (!body) return;
  // Everything is turned into a force first, so one formula serves all modes: an acceleration of 5
  // on 2 kilograms becomes 10, and the division below makes it 5 again. The mode then only decides
  // when it acts.
  const Vec3 real = countsMass(mode) ? force : force * mass_;
  push(*body, real / mass_, body->motion().inverseInertia * cross(point - body->motion().center, real), mode);
}

void RigidBody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  BodyProxy* body = simulated();
  if (!body) return;
  const Bounds box = body->bounds();
  const Vec3 nearest = glm::clamp(center, box.min, box.max);
  // The distance counts from the body's box, not its centre: with a radius of 10, a box 4 metres
  // away gets 0.6 of the force. A radius of 0 means full force at any distance.
  const float share = radius > 0 ? 1 - clamp01(distance(nearest, center) / radius) : 1;
  const Vec3 away = normalized(body->motion().center - (center - kUp * upwardsModifier));
  addForceAtPosition((away == Vec3() ? kUp : away) * force * share, nearest, mode);
}

}  // namespace kelvard
