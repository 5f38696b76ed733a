/*
 * Turns a posed figure into jointed rigid bodies when it wakes, and can later stop them for good.
 * Each bone's body and capsule are built from the line between its node and its tip, then joined
 * to the nearest body above, so bones must be handled from the top down. Overlapping limbs are
 * excused only after every capsule exists. The optional freezing runs as a sequence over the
 * following frames and watches the speeds of the bodies.
 */
#include "platform/physics/ragdoll.h"

#include <algorithm>
#include <stdexcept>

#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

// Both forms are in the node's own space. Reading child 0 relies on validate() having refused a
// bone with neither a tip nor a child.
Vec3 tipOf(const Ragdoll::Bone& bone) { return bone.tip ? *bone.tip : bone.node->child(0).localPosition(); }

/// Every bone below these for this long, and the body lies still.
constexpr float kStillSpeed = 0.25f;   // metres per second
constexpr float kStillSpin = 2.5f;     // radians per second
constexpr float kSettlingTime = 0.5f;  // seconds
/// A body caught against a wall or another as it falls can be still for a moment before it slides down.
constexpr float kFallingTime = 1.5f;  // seconds

// A capsule can lie only along a main axis, so the longest component decides, whatever its sign:
// (0.1, -0.45, 0.2) gives Y. On a tie Y goes before X, and X before Z.
CapsuleCollider::Axis mainAxisOf(Vec3 direction) {
  using enum CapsuleCollider::Axis;
  const Vec3 size = glm::abs(direction);
  return size.y >= size.x && size.y >= size.z ? Y : size.x >= size.z ? X : Z;
}

}  // namespace

void Ragdoll::Bone::describe(Type<Bone>& type) {
  type.field("node", &Bone::node).field("radius", &Bone::radius).field("tip", &Bone::tip).field("share", &Bone::share);
  type.field("swing", &Bone::swing).field("twist", &Bone::twist).field("bend", &Bone::bend);
}

void Ragdoll::describe(Type<Ragdoll>& type) {
  type.field("bones", &Ragdoll::bones).field("mass", &Ragdoll::mass).field("topple", &Ragdoll::topple);
  type.field("freezeAfter", &Ragdoll::freezeAfter);
}

void Ragdoll::validate() const {
  for (auto bone = bones.begin(); bone != bones.end(); ++bone) {
    if (!bone->node || bone->share <= 0) throw std::invalid_argument("a bone needs a node and a share above 0");
    const std::string& name = bone->node->name();
    if (!bone->tip && bone->node->childCount() == 0) throw std::invalid_argument("bone " + name + " needs a tip");
    // addJoint() looks for a body that is already on a node above. A parent listed after its child
    // would have none yet, and the child would hang on nothing.
    const auto isBelow = [&](const Bone& earlier) { return earlier.node->isInside(*bone->node); };
    if (std::any_of(bones.begin(), bone, isBelow)) throw std::invalid_argument("bone " + name + " is listed too late");
  }
}

void Ragdoll::onWake() {
  float shares = 0;
  for (const Bone& bone : bones) shares += bone.share;
  for (const Bone& bone : bones) {
    // Shares are relative: with a mass of 70, shares of 3, 1 and 1 give 42, 14 and 14 kilograms.
    // As validate() demands shares above 0, the sum cannot be 0 here.
    addBody(bone, mass * bone.share / shares);
    addJoint(bone);
  }
  excuseOverlaps();
  if (freezeAfter > 0) start(freezeLater());
}

TimedSequence Ragdoll::freezeLater() {
  float age = 0, stillFor = 0;
  while (age < freezeAfter && stillFor < kSettlingTime) {
    co_await nextFrame();
    age += frameTime();
    // One moving frame starts the count again, and the first 1.5 seconds do not count. Settling
    // therefore takes about 2 seconds at the least, while a smaller freezeAfter ends the wait
    // sooner.
    stillFor = age > kFallingTime && isStill() ? stillFor + frameTime() : 0;
  }
  for (const Bone& bone : bones) {
    // Nodes and bodies may have gone during the wait, so both are looked up afresh. Turning
    // kinematic also clears the body's velocity.
    if (const Ref<RigidBody> body = bone.node ? bone.node->get<RigidBody>() : Ref<RigidBody>())
      body->setKinematic(true);
  }
}

/// Slow enough for the twitching of a body on the ground, not for one that still topples or slides.
bool Ragdoll::isStill() const {
  return std::ranges::all_of(bones, [](const Bone& bone) {
    const Ref<RigidBody> body = bone.node ? bone.node->get<RigidBody>() : Ref<RigidBody>();
    return !body || (length(body->velocity()) < kStillSpeed && length(body->angularVelocity()) < kStillSpin);
  });
}

void Ragdoll::addBody(const Bone& bone, float kilograms) {
  const Vec3 tip = tipOf(bone);
  // Speed grows with the height of the bone's middle, as if the whole figure turned about its
  // feet. A topple of -1.2 along z gives -1.8 at 1.5 metres and -0.6 at half a metre.
  const float heightAboveFeet = bone.node->pointToWorld(tip * 0.5f).y - object().position().y;
  bone.node->setLayer(object().layer());
  bone.node->add<RigidBody>([&](RigidBody& body) {
    body.setMass(kilograms);
    body.drag = 0.1f;
    body.angularDrag = 3;  // what is left of the muscles
    body.maxAngularVelocity = 15;
    body.friction = 0.9f;
    body.setVelocity(object().directionToWorld(topple) * heightAboveFeet);
  });
  bone.node->add<CapsuleCollider>([&](CapsuleCollider& capsule) {
    capsule.setAxis(mainAxisOf(tip));
    capsule.setCenter(tip * 0.5f);
    capsule.setRadius(bone.radius);
    capsule.setHeight(length(tip));
  });
}

void Ragdoll::addJoint(const Bone& bone) {
  const Ref<SceneObject> parent = bone.node->parent();
  const Ref<RigidBody> above = parent ? parent->inParents<RigidBody>() : nullptr;
  // The topmost bone finds no body of this figure above it and stays free. A body outside the
  // figure, such as one that carries it, is not joined either.
  if (!above || !above->object().isInside(object())) return;
  if (bone.bend) {
    bone.node->add<HingeJoint>([&](HingeJoint& hinge) {
      hinge.connectedBody = above;
      hinge.useLimits = true;
      hinge.minAngle = bone.bend->x;
      hinge.maxAngle = bone.bend->y;
    });
    return;
  }
  bone.node->add<BallJoint>([&](BallJoint& ball) {
    ball.connectedBody = above;
    // A tip at the node's origin has no direction to normalize, so the up axis stands in.
    ball.axis = tipOf(bone) == Vec3() ? kUp : normalized(tipOf(bone));
    ball.swing = bone.swing;
    ball.twist = bone.twist;
  });
}

/// Limbs that lie in each other from the start, as thighs do, would fight for ever.
void Ragdoll::excuseOverlaps() {
  for (const Bone& bone : bones) {
    // The node may have had capsules before, so this counts on the one from addBody() being the
    // last.
    const Ref<CapsuleCollider> own = bone.node->getAll<CapsuleCollider>().back();
    const Vec3 from = bone.node->position();
    const Vec3 to = bone.node->pointToWorld(tipOf(bone));
    const QueryFilter ownParts{.layers = kAllLayers, .within = &object()};
    for (const auto& other : physics().overlapCapsule(from, to, bone.radius * bone.node->scale().x, ownParts)) {
      if (other != own) physics().ignoreCollision(*own, *other);
    }
  }
}

}  // namespace kelvard
