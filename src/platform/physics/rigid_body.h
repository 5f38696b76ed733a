#pragma once

#include <optional>

#include "platform/scene/component.h"

namespace kelvard {

class BodyProxy;

/// A force or an acceleration acts throughout the next physics step; an impulse or a velocity change acts at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Moves its object by the laws of motion; the colliders on it and below form one body. Between physics steps the
/// object is shown smoothly on its way. Setting the object's position or rotation teleports the body.
class RigidBody final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  bool useGravity = true;
  float drag = 0;                // per second
  float angularDrag = 0.05f;     // per second
  float maxAngularVelocity = 7;  // radians per second
  float friction = 0.6f;
  float bounciness = 0;  // 0..1

  static void describe(Type<RigidBody>& type);

  float mass() const { return mass_; }
  void setMass(float kilograms);
  /// In metres along the object's own axes. That of the colliders, until it is set.
  Vec3 centerOfMass() const;
  void setCenterOfMass(Vec3 center);

  /// A kinematic body goes only where its object is put. It still blocks others and sets off triggers.
  bool isKinematic() const { return isKinematic_; }
  void setKinematic(bool kinematic);
  /// Every axis of position and rotation is constrained. Freezing stops the body; a velocity that it is given
  /// afterwards can be read back, turns its wheels, and takes effect when it is freed.
  bool isFrozen() const { return isFrozen_; }
  void setFrozen(bool frozen);
  bool isSleeping() const;

  Vec3 velocity() const;
  void setVelocity(Vec3 velocity);
  /// Radians per second about the world's axes.
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 velocity);
  Vec3 velocityAt(Vec3 point) const;

  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  /// The same along the object's own axes.
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
  /// Fades to nothing at `radius`. It pushes as if it came from `upwardsModifier` metres lower, which throws things up.
  void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);

  /// For the physics world.
  BodyProxy* proxy() const { return proxy_; }

 private:
  friend class BodyProxy;

  void onEnable() override;
  void onDisable() override;
  void onReparented() override;
  void validate() const override;
  void changeMobility(bool& flag, bool value);
  /// Null unless the simulation moves this body.
  BodyProxy* simulated() const;

  float mass_ = 1;
  std::optional<Vec3> centerOfMass_;
  bool isKinematic_ = false;
  bool isFrozen_ = false;
  Vec3 velocity_;
  Vec3 angularVelocity_;
  BodyProxy* proxy_ = nullptr;  // the world's, while this is running
};

}  // namespace kelvard
