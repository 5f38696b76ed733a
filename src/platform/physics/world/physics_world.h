#pragma once

#include <memory>
#include <vector>

#include "platform/physics/world/body_proxy.h"
#include "platform/physics/world/collider_index.h"
#include "platform/physics/world/joint_link.h"
#include "platform/physics/world/simulation.h"
#include "platform/physics/world/touch_book.h"

namespace kelvard {

/// All that stands behind one application's physics components. It may be destroyed before them or after.
class PhysicsWorld {
 public:
  ColliderIndex& colliders() { return colliders_; }
  TouchBook& touches() { return touches_; }

  void removeCollider(ColliderProxy& collider);
  /// Wakes the bodies around it, which may rest on it or be held back by it.
  void noteNewRules(ColliderProxy& collider);
  /// After a body has come or gone.
  void reassignColliders(SceneObject& below);

  BodyProxy& addBody(RigidBody& body);
  void removeBody(BodyProxy& body);
  void noteNewHierarchy() { orderIsStale_ = true; }
  void addJoint(Joint& joint);
  void removeJoint(const Joint& joint);

  void step();
  void showBodies(float fraction);

 private:
  void refreshBodies();
  void sortBodies();
  void findContacts(const btPersistentManifold& manifold);
  void noteOverlap(const ColliderProxy& one, const ColliderProxy& other);
  bool overlap(const ColliderProxy& first, const ColliderProxy& second);

  ColliderIndex colliders_;
  std::vector<std::unique_ptr<BodyProxy>> bodies_;  // each after those above it
  std::vector<std::unique_ptr<JointLink>> joints_;
  Simulation simulation_;  // goes first, while what it points at is still there
  TouchBook touches_;
  bool orderIsStale_ = false;
};

}  // namespace kelvard
