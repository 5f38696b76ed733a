/*
 * Runs a physics step from the scene's state to the calls on its components. Bodies and joints are
 * refreshed, forces applied and nearby colliders invited before the simulation moves anything;
 * then contacts and trigger overlaps are gathered in the touch book, which makes its calls last.
 * Bodies are kept sorted by their depth in the scene, so that a parent is shown before its
 * children. Colliders and joints point to bodies without owning them, so removal has to cut those
 * ties first.
 */
#include "platform/physics/world/physics_world.h"

#include <algorithm>
#include <functional>

#include "platform/physics/geometry/bullet_math.h"

namespace kelvard {
namespace {

// Up to this gap a contact counts as touching even if it passed no impulse.
constexpr float kTouchingGap = 0.02f;  // metres

int depthOf(const BodyProxy& body) {
  int depth = 0;
  for (auto above = body.component().object().parent(); above; above = above->parent()) ++depth;
  return depth;
}

ColliderProxy& colliderAt(const btCollisionObject& object, Vec3 point) {
  // A body's object carries its BodyProxy, and the part nearest to the point stands for the whole.
  // A guest's object carries nothing; there the collider hangs on the shape, where
  // Simulation::invite put it.
  if (const auto* body = static_cast<const BodyProxy*>(object.getUserPointer())) return *body->partNearest(point);
  return *static_cast<ColliderProxy*>(object.getCollisionShape()->getUserPointer());
}

/// Whether all of a solid lies inside a solid, which is convex: then the two overlap without a search for their
/// nearest points, as a vehicle inside the play area's bounds does in every step.
bool holds(const ColliderProxy& outer, const ColliderProxy& inner) {
  if (!outer.shape()->isSolid() || !inner.shape()->isSolid()) return false;
  const RigidPose toOuter = outer.pose().inverse();
  const Bounds& box = inner.bounds();
  // The bits of the number choose the sides: corner 5 is binary 101, so it takes max x, min y and
  // max z. The box is larger than what it encloses, so false here does not mean that the inner
  // solid sticks out.
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 point{corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                     corner & 4 ? box.max.z : box.min.z};
    if (!outer.shape()->contains(toOuter * point)) return false;
  }
  return true;
}

}  // namespace

void PhysicsWorld::removeCollider(ColliderProxy& collider) {
  // Needs the collider's body and bounds, so it comes before the index lets go of it.
  noteNewRules(collider);
  colliders_.remove(collider);
}

void PhysicsWorld::noteNewRules(ColliderProxy& collider) {
  if (collider.body()) simulation_.forgetContacts(collider.body()->forBullet());
  // dismiss stands first so that a guest leaves the simulation in any case. A collider that was
  // neither a guest nor part of a dynamic body held nothing up, so nobody is woken.
  const bool wasSimulated = simulation_.dismiss(collider) || (collider.body() && collider.body()->isDynamic());
  if (!wasSimulated) return;
  // By the bodies' own centres: a search of the index would read objects that may be half destroyed.
  const Bounds region = grown(collider.bounds(), 3);
  for (const auto& body : bodies_) {
    if (region.contains(body->motion().center)) body->wake();
  }
}

void PhysicsWorld::reassignColliders(SceneObject& below) {
  for (const auto& collider : below.allInChildren<Collider>(Inactive::Include)) {
    if (collider && collider->proxy()) colliders_.assignBody(*collider->proxy());
  }
}

BodyProxy& PhysicsWorld::addBody(RigidBody& body) {
  orderIsStale_ = true;
  return *bodies_.emplace_back(std::make_unique<BodyProxy>(body, colliders_, simulation_));
}

void PhysicsWorld::removeBody(BodyProxy& body) {
  // Colliders and joints hold plain pointers to the body, so they let go before the erase destroys
  // it. After that the reference is dead for the caller too. The released joints stay in the list
  // and look for their bodies again at the next refresh.
  colliders_.movers().forEach([&](ColliderProxy& collider) {
    if (collider.body() == &body) colliders_.assignBody(collider);
  });
  for (const auto& joint : joints_) {
    if (joint->holds(body)) joint->release();
  }
  body.leaveSimulation();
  std::erase_if(bodies_, [&](const auto& owned) { return owned.get() == &body; });
}

void PhysicsWorld::addJoint(Joint& joint) { joints_.push_back(std::make_unique<JointLink>(joint, simulation_)); }

void PhysicsWorld::removeJoint(const Joint& joint) {
  std::erase_if(joints_, [&](const auto& link) {
    // The link does not leave the simulation by itself when destroyed, so it is released before
    // the erase.
    if (&link->joint() == &joint) link->release();
    return &link->joint() == &joint;
  });
}

void PhysicsWorld::step() {
  refreshBodies();
  const Vec3 gravity = physics().gravity();
  for (const auto& body : bodies_) body->applyForces(gravity);
  for (const auto& body : bodies_) body->inviteNeighbours();
  colliders_.countStep();
  simulation_.step();

  for (const auto& body : bodies_) {
    const auto impact = body->readResult();
    if (impact) touches_.noteContact(*impact->own, *impact->other, {impact->place.point, impact->place.normal});
  }
  for (const btPersistentManifold* manifold : simulation_.manifolds()) findContacts(*manifold);
  showBodies(1);
  colliders_.visitTriggerPairs([this](ColliderProxy& one, ColliderProxy& other) { noteOverlap(one, other); });
  // Listeners may add or remove bodies and colliders, so they are called when no loop over these
  // is running any more.
  touches_.makeCalls();
}

void PhysicsWorld::refreshBodies() {
  colliders_.catchUp();
  for (const auto& joint : joints_) joint->findBodies();
  for (const auto& body : bodies_) body->refresh();
  // Reads the versions and centres of mass of the bodies, so all of them are refreshed by now.
  for (const auto& joint : joints_) joint->updateConstraint();
}

void PhysicsWorld::showBodies(float fraction) {
  if (std::exchange(orderIsStale_, false)) sortBodies();
  // A loop of its own: showing a parent moves its children as well, so teleports are taken up
  // before the first body is shown.
  for (const auto& body : bodies_) body->adoptTeleport();
  for (const auto& body : bodies_) body->show(fraction);
}

void PhysicsWorld::sortBodies() {
  std::vector<std::pair<int, std::unique_ptr<BodyProxy>>> byDepth;
  byDepth.reserve(bodies_.size());
  for (auto& body : bodies_) byDepth.emplace_back(depthOf(*body), std::move(body));
  // Stable, so that bodies of equal depth keep their order: depths 2, 0, 1, 0 become 0, 0, 1, 2
  // with the two zeros as they were.
  std::ranges::stable_sort(byDepth, std::less{}, [](const auto& entry) { return entry.first; });
  for (size_t index = 0; index < byDepth.size(); ++index) bodies_[index] = std::move(byDepth[index].second);
}

void PhysicsWorld::findContacts(const btPersistentManifold& manifold) {
  const btCollisionObject& first = *manifold.getBody0();
  const btCollisionObject& second = *manifold.getBody1();
  // Guests are always put in as sleeping, so a sleeping body on the scenery gives no contacts.
  // TouchBook::makeCalls allows for that.
  if (!first.isActive() && !second.isActive()) return;
  for (int index = 0; index < manifold.getNumContacts(); ++index) {
    const btManifoldPoint& contact = manifold.getContactPoint(index);
    // With no impulse, a contact at 0.03 is dropped and one at 0.01 is kept; with an impulse, both
    // are kept.
    if (contact.getDistance() > kTouchingGap && contact.getAppliedImpulse() <= 0) continue;
    const Vec3 point = fromBullet(contact.getPositionWorldOnB());
    touches_.noteContact(colliderAt(first, point), colliderAt(second, point),
                         {point, fromBullet(contact.m_normalWorldOnB)});
  }
}

/// Each mover tests what it may set off, by its own layers and ignored colliders: when both of a pair are movers, it
/// is enough that one of them finds the other.
void PhysicsWorld::noteOverlap(const ColliderProxy& one, const ColliderProxy& other) {
  const auto setsOff = [](const ColliderProxy& mover, const ColliderProxy& target) {
    return mover.isMover() && (mover.isTrigger() || target.isTrigger()) && mover.mayTouch(target);
  };
  const bool oneSetsOff = setsOff(one, other), otherSetsOff = setsOff(other, one);
  if (!oneSetsOff && !otherSetsOff) return;
  // The exact test is the costly part, so it is left out when neither side has a listener.
  if (!TouchBook::isFelt(one) && !TouchBook::isFelt(other)) return;
  if ((oneSetsOff && overlap(one, other)) || (otherSetsOff && overlap(other, one))) touches_.noteOverlap(one, other);
}

bool PhysicsWorld::overlap(const ColliderProxy& first, const ColliderProxy& second) {
  if (const auto capsule = first.shape()->asCapsule(first.pose())) return second.overlaps(*capsule);
  if (const auto capsule = second.shape()->asCapsule(second.pose())) return first.overlaps(*capsule);
  // Two meshes without an inside are never reported as overlapping.
  if (!first.shape()->isSolid() && !second.shape()->isSolid()) return false;
  if (holds(first, second) || holds(second, first)) return true;
  btCollisionObject objects[2];
  for (int index = 0; const ColliderProxy* collider : {&first, &second}) {
    objects[index].setCollisionShape(&collider->shape()->forBullet());
    objects[index++].setWorldTransform(toBullet(collider->pose()));
  }
  return simulation_.overlap(objects[0], objects[1]);
}

}  // namespace kelvard
