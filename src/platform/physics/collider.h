#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/scene/component.h"

namespace kelvard {

class RigidBody;
class CollisionShape;
class ColliderProxy;

/// A volume that casts can hit and that blocks bodies and characters or, as a trigger, notices them. It may move
/// freely with its object. A trigger is set off only if it or the other collider has a body or is a character
/// controller; switching either off ends their contact without an exit call.
class Collider : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  /// Names the kind of ground, for wheels.
  std::string material;

  static void describe(Type<Collider>& type);

  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);
  /// In the object's own space.
  Vec3 center() const { return center_; }
  void setCenter(Vec3 center);

  /// The nearest rigid body from here upward. The search ends at a character controller, which only rides on bodies.
  Ref<RigidBody> body() const;
  /// In world space; the object's position alone while the collider is off.
  Bounds bounds() const;
  Vec3 closestPointOnBounds(Vec3 point) const;

  // For the physics world and the navigation bake.

  /// Around the centre, at the object's scale. Null if there is nothing to collide with.
  virtual std::unique_ptr<CollisionShape> makeShape() const = 0;
  virtual Quat shapeRotation() const { return object().rotation(); }
  ColliderProxy* proxy() const { return proxy_; }

 protected:
  /// After a change of size or form.
  void reshape();

 private:
  friend class Physics;
  friend class ColliderProxy;

  void onEnable() override;
  void onDisable() override;
  void onMoved() override;
  void onReparented() override;
  void onLayerChanged() override;

  bool isTrigger_ = false;
  Vec3 center_;
  std::vector<Ref<Collider>> ignored_;
  ColliderProxy* proxy_ = nullptr;  // the world's, while this is running
};

struct ContactPoint {
  Vec3 point;
  /// Points away from the other collider.
  Vec3 normal;
};

/// Two solid colliders touch, and at least one has a moving body. It is told to their objects and to their bodies'.
struct Collision {
  /// The other one.
  Ref<Collider> collider;
  Ref<Collider> ownCollider;
  /// The other's velocity less our own, before the impact.
  Vec3 relativeVelocity;
  /// Empty when the contact ends.
  std::vector<ContactPoint> contacts;

  SceneObject& object() const { return collider->object(); }
};

}  // namespace kelvard
