#pragma once

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>

#include "platform/physics/world/collider_proxy.h"

namespace kelvard {

/// Bullet's world. Beside the moving bodies it holds only guests: those other colliders that a body is near in this
/// step. So a map's scenery and the hit boxes of its figures cost the simulation nothing.
class Simulation {
 public:
  Simulation();
  ~Simulation();

  /// False if the world is full.
  bool add(btRigidBody& body);
  void remove(btRigidBody& body) { world_.removeRigidBody(&body); }
  void add(btTypedConstraint& constraint) { world_.addConstraint(&constraint); }
  void remove(btTypedConstraint& constraint) { world_.removeConstraint(&constraint); }
  /// Drops the contacts that are remembered for a body.
  void forgetContacts(btRigidBody& body);

  /// The collider takes part in the next step, as an immovable thing.
  void invite(ColliderProxy& collider);
  /// Says whether it was a guest.
  bool dismiss(const ColliderProxy& collider);

  void step();
  std::span<btPersistentManifold* const> manifolds();
  /// Whether two Bullet objects that are not in the world overlap.
  bool overlap(btCollisionObject& first, btCollisionObject& second);

 private:
  struct Guest {
    btCollisionObject object;
    std::shared_ptr<CollisionShape> shape;
    bool invited = true;
  };

  bool isFull() const;
  void dismissUninvited();

  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  bt32BitAxisSweep3 broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  std::map<uint32_t, std::unique_ptr<Guest>> guests_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
};

}  // namespace kelvard
