#pragma once

#include <memory>

#include "platform/physics/rigid_body.h"

class btTypedConstraint;

namespace kelvard {

struct JointEnds;

/// Ties the rigid body on its object to another, with which it then no longer collides. Angles count from the pose
/// that the two have when the joint is switched on.
class Joint : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  /// Without one, the world.
  Ref<RigidBody> connectedBody;
  /// Both in the object's own space.
  Vec3 anchor;
  Vec3 axis{1, 0, 0};

  static void describe(Type<Joint>& type);

  /// For the physics world.
  virtual std::unique_ptr<btTypedConstraint> makeConstraint(const JointEnds& ends) const = 0;
  virtual void applyLimits(btTypedConstraint& constraint) const = 0;

 private:
  void onEnable() override;
  void onDisable() override;
  void validate() const override;
};

/// Turns about the axis only.
class HingeJoint final : public Joint {
 public:
  bool useLimits = false;
  float minAngle = 0;  // degrees
  float maxAngle = 0;  // degrees

  static void describe(Type<HingeJoint>& type);

  std::unique_ptr<btTypedConstraint> makeConstraint(const JointEnds& ends) const override;
  void applyLimits(btTypedConstraint& constraint) const override;
};

/// A shoulder or a hip: the axis swings within a cone, and the body twists about it.
class BallJoint final : public Joint {
 public:
  float swing = 45;  // degrees to any side
  float twist = 20;  // degrees either way

  static void describe(Type<BallJoint>& type);

  std::unique_ptr<btTypedConstraint> makeConstraint(const JointEnds& ends) const override;
  void applyLimits(btTypedConstraint& constraint) const override;
};

}  // namespace kelvard
