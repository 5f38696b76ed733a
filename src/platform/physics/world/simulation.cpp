#include "platform/physics/world/simulation.h"

#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics/geometry/bullet_math.h"
#include "platform/physics/world/body_proxy.h"

namespace kelvard {
namespace {

constexpr int kCapacity = 4096;
constexpr float kWorldReach = 20000;  // metres from the origin

btDefaultCollisionConstructionInfo smallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

bool shapesMayCollide(const btCollisionShape* first, const btCollisionShape* second) {
  const auto* one = static_cast<const ColliderProxy*>(first->getUserPointer());
  const auto* other = static_cast<const ColliderProxy*>(second->getUserPointer());
  return !one || !other || mayCollide(*one, *other);
}

struct OverlapProbe final : btCollisionWorld::ContactResultCallback {
  bool found = false;

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    found = found || point.getDistance() <= 0;
    return 0;
  }
};

}  // namespace

// Sweep and prune, because Bullet's tree orders its pairs by their addresses and one seed must give one run.
Simulation::Simulation()
    : configuration_(smallPools()),
      broadphase_(toBullet(Vec3(-kWorldReach)), toBullet(Vec3(kWorldReach)), kCapacity, nullptr, true) {
  // Every body is a compound, so these two see every pair of colliders. They are the same for all applications.
  gCompoundChildShapePairCallback = gCompoundCompoundChildShapePairCallback = shapesMayCollide;
  // Bodies apply gravity themselves, together with their other forces.
  world_.setGravity({0, 0, 0});
  world_.getSolverInfo().m_restitutionVelocityThreshold = 1;
  world_.getSolverInfo().m_numIterations = 12;
  // What lies deeper than this in another is moved out, not thrown out.
  world_.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.01f;
}

Simulation::~Simulation() = default;

bool Simulation::isFull() const { return world_.getNumCollisionObjects() >= kCapacity - 1; }

bool Simulation::add(btRigidBody& body) {
  if (isFull()) return false;
  world_.addRigidBody(&body);
  return true;
}

void Simulation::forgetContacts(btRigidBody& body) {
  if (btBroadphaseProxy* handle = body.getBroadphaseHandle()) {
    broadphase_.getOverlappingPairCache()->cleanProxyFromPairs(handle, &dispatcher_);
  }
}

void Simulation::invite(ColliderProxy& collider) {
  const auto known = guests_.find(collider.id());
  if (known != guests_.end() && known->second->shape == collider.shape()) {
    if (!std::exchange(known->second->invited, true))
      known->second->object.setWorldTransform(toBullet(collider.pose()));
    return;
  }
  dismiss(collider);
  if (isFull()) return;
  Guest& guest = *(guests_[collider.id()] = std::make_unique<Guest>());
  guest.shape = collider.shape();
  guest.shape->forBullet().setUserPointer(&collider);
  guest.object.setCollisionShape(&guest.shape->forBullet());
  guest.object.setWorldTransform(toBullet(collider.pose()));
  guest.object.setActivationState(ISLAND_SLEEPING);
  // Bullet multiplies the two sides' values, which leaves them to the body.
  guest.object.setFriction(1);
  guest.object.setRestitution(1);
  world_.addCollisionObject(&guest.object, btBroadphaseProxy::StaticFilter, ~btBroadphaseProxy::StaticFilter);
}

bool Simulation::dismiss(const ColliderProxy& collider) {
  const auto guest = guests_.extract(collider.id());
  if (guest) world_.removeCollisionObject(&guest.mapped()->object);
  return !guest.empty();
}

void Simulation::dismissUninvited() {
  std::erase_if(guests_, [this](const auto& entry) {
    Guest& guest = *entry.second;
    if (std::exchange(guest.invited, false)) return false;
    world_.removeCollisionObject(&guest.object);
    return true;
  });
}

void Simulation::step() {
  dismissUninvited();
  if (world_.getNumCollisionObjects() > 0) world_.stepSimulation(kPhysicsStep, 0);
}

std::span<btPersistentManifold* const> Simulation::manifolds() {
  return {dispatcher_.getInternalManifoldPointer(), static_cast<size_t>(dispatcher_.getNumManifolds())};
}

bool Simulation::overlap(btCollisionObject& first, btCollisionObject& second) {
  OverlapProbe probe;
  world_.contactPairTest(&first, &second, probe);
  return probe.found;
}

}  // namespace kelvard
