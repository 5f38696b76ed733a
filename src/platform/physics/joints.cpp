/*
 * Checks joint components and turns them into Bullet constraints. Enabling a joint hands it to the
 * physics world, and disabling it takes it out again. makeConstraint() receives the two bodies
 * with the joint's frame in each, and applyLimits() casts without a check, so it must be given a
 * constraint of the kind that the same joint makes.
 */
#include "platform/physics/joints.h"

#include <stdexcept>

#include "platform/physics/geometry/bullet_math.h"
#include "platform/physics/world/physics_world.h"
#include "platform/scene/type.h"

namespace kelvard {

void Joint::describe(Type<Joint>& type) {
  type.field("connectedBody", &Joint::connectedBody).field("anchor", &Joint::anchor).field("axis", &Joint::axis);
}

void Joint::validate() const {
  // Has to come first: with no body here, an empty connectedBody, which stands for the world,
  // could pass for the same body below.
  if (!get<RigidBody>()) throw std::invalid_argument("a joint needs a RigidBody on its object");
  if (connectedBody == get<RigidBody>()) throw std::invalid_argument("a joint cannot connect a body to itself");
}

void Joint::onEnable() { physics().world().addJoint(*this); }
void Joint::onDisable() { physics().world().removeJoint(*this); }

void HingeJoint::describe(Type<HingeJoint>& type) {
  type.base<Joint>().field("useLimits", &HingeJoint::useLimits);
  type.field("minAngle", &HingeJoint::minAngle).field("maxAngle", &HingeJoint::maxAngle);
}

std::unique_ptr<btTypedConstraint> HingeJoint::makeConstraint(const JointEnds& ends) const {
  // Bullet's hinge turns about the z axis of these frames.
  return std::make_unique<btHingeConstraint>(ends.own, ends.connected, toBullet(ends.inOwn),
                                             toBullet(ends.inConnected));
}

void HingeJoint::applyLimits(btTypedConstraint& constraint) const {
  // An empty range is Bullet's way to say that there is none.
  auto& hinge = static_cast<btHingeConstraint&>(constraint);
  useLimits ? hinge.setLimit(toRadians(minAngle), toRadians(maxAngle)) : hinge.setLimit(1, -1);
}

void BallJoint::describe(Type<BallJoint>& type) {
  type.base<Joint>().field("swing", &BallJoint::swing).field("twist", &BallJoint::twist);
}

std::unique_ptr<btTypedConstraint> BallJoint::makeConstraint(const JointEnds& ends) const {
  // Bullet twists about the frame's x axis, so x is first turned to point forward in the joint's
  // frame.
  const RigidPose twistAboutX{{}, fromToRotation(kRight, kForward)};
  return std::make_unique<btConeTwistConstraint>(ends.own, ends.connected, toBullet(ends.inOwn * twistAboutX),
                                                 toBullet(ends.inConnected * twistAboutX));
}

void BallJoint::applyLimits(btTypedConstraint& constraint) const {
  // Both swing limits are the same, which makes the cone round: 45 degrees gives 0.785 radians to
  // every side.
  static_cast<btConeTwistConstraint&>(constraint).setLimit(toRadians(swing), toRadians(swing), toRadians(twist));
}

}  // namespace kelvard
