#pragma once

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/rigid_body.h"
#include "platform/physics/world/body_motion.h"
#include "platform/physics/world/collider_proxy.h"
#include "platform/physics/world/tyre.h"

namespace kelvard {

class ColliderIndex;
class Simulation;

/// Whether two solid colliders block each other. A character that rides on a body does not hold it back.
bool mayCollide(const ColliderProxy& first, const ColliderProxy& second);

/// A running rigid body. Forces and wheels work on its `BodyMotion`; Bullet then resolves contacts and joints.
/// A kinematic or frozen body stays out of Bullet's world, where its colliders count like any others.
class BodyProxy {
 public:
  /// What a fast body would have flown through.
  struct Impact {
    ColliderProxy* own;
    ColliderProxy* other;
    SurfacePoint place;
  };

  BodyProxy(RigidBody& component, ColliderIndex& colliders, Simulation& simulation);
  /// Before it is destroyed, unless the whole world is.
  void leaveSimulation();

  RigidBody& component() const { return component_; }
  bool isDynamic() const { return !component_.isKinematic_ && !component_.isFrozen_; }
  bool isAwake() const { return isSimulated_ && body_.isActive(); }
  void wake() { body_.activate(true); }

  /// Its colliders, wheels or mass have changed.
  void noteNewParts() { partsAreStale_ = true; }
  /// It has been held still or let go, and goes on from where it is shown.
  void noteNewMobility();
  /// Catches up with whatever the game has done to the body or its object.
  void refresh();
  BodyMotion& motion() { return motion_; }
  Vec3 localCenterOfMass() const { return centerOfMass_; }
  Bounds bounds() const;
  /// Both last for the next step.
  void accelerate(Vec3 linear, Vec3 angular);

  // One step, in this order.

  void applyForces(Vec3 gravity);
  void inviteNeighbours();
  std::optional<Impact> readResult();
  /// Puts the object at a share of the way from the last step's start to its end.
  void show(float fraction);
  void adoptTeleport();

  // For joints and contacts.

  btRigidBody& forBullet() { return body_; }
  /// Changes whenever Bullet's body has been set up anew.
  int version() const { return version_; }
  bool isJointedTo(const BodyProxy& other) const;
  void setJointed(const BodyProxy& other, bool jointed);
  ColliderProxy* partNearest(Vec3 point) const;
  Vec3 velocityBeforeContacts() const { return velocityBeforeContacts_; }

 private:
  struct Part {
    ColliderProxy* collider;
    std::shared_ptr<CollisionShape> shape;  // kept alive for Bullet
    RigidPose pose;                         // from the object
  };

  RigidPose objectPose() const;
  RigidPose poseOfPart(const Collider& collider) const;
  void rebuild();
  void collectParts();
  void weighParts();
  void buildCompound();
  void followMovedParts();
  void place();
  void locateMass();
  void driveWheels(Vec3 gravity);
  std::optional<Impact> stopAtWhatItPassed();

  RigidBody& component_;
  ColliderIndex& colliders_;
  Simulation& simulation_;
  std::vector<Part> parts_;  // the bulkiest first
  std::vector<Tyre> tyres_;
  std::vector<const BodyProxy*> jointed_;
  std::unique_ptr<btCompoundShape> compound_;
  btRigidBody body_{0, nullptr, nullptr};
  Vec3 centerOfMass_;
  Vec3 inertia_{1};
  BodyMotion motion_;
  Vec3 acceleration_, angularAcceleration_;
  Vec3 velocityBeforeContacts_;
  /// Of the object: before and after the last step, and as it was last written, by which a teleport is recognised.
  RigidPose previous_, current_, shown_;
  bool showsCurrent_ = true;
  bool partsAreStale_ = true;
  bool isSimulated_ = false;
  int version_ = 0;
};

}  // namespace kelvard
