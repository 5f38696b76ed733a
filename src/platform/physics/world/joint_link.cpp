/*
 * Ties two bodies, or a body and the world, together with a Bullet constraint. The constructor
 * fixes the joint's place in both objects; findBodies then waits until the bodies run, and
 * updateConstraint builds the constraint and rebuilds it when a body's version changes. After
 * release the link can start again from findBodies.
 */
#include "platform/physics/world/joint_link.h"

#include "platform/physics/world/body_proxy.h"
#include "platform/physics/world/simulation.h"

namespace kelvard {
namespace {

RigidPose fromCenterOfMass(const BodyProxy* body, const RigidPose& pose) {
  return body ? RigidPose{-body->localCenterOfMass()} * pose : pose;
}

}  // namespace

JointLink::JointLink(Joint& joint, Simulation& simulation)
    : joint_(joint), simulation_(simulation), isFixedToWorld_(!joint.connectedBody) {
  const SceneObject& own = joint.object();
  inOwn_ = {joint.anchor * own.scale(), fromToRotation(kForward, joint.axis)};
  // The objects' places at this moment become the joint's rest: the anchor is taken into the world
  // and, unless it is fixed there, back into the connected object's space.
  inConnected_ = RigidPose{own.position(), own.rotation()} * inOwn_;
  if (isFixedToWorld_) {
    world_ = std::make_unique<btRigidBody>(0, nullptr, nullptr);
  } else {
    const SceneObject& connected = joint.connectedBody->object();
    inConnected_ = RigidPose{connected.position(), connected.rotation()}.inverse() * inConnected_;
  }
}

void JointLink::findBodies() {
  if (own_) return;
  const Ref<RigidBody> own = joint_.get<RigidBody>();
  BodyProxy* connected = joint_.connectedBody && !isFixedToWorld_ ? joint_.connectedBody->proxy() : nullptr;
  // Whether the joint is fixed to the world was settled in the constructor, so one whose connected
  // body has gone waits here and is not pinned to the world.
  if (!own || !own->proxy() || (!connected && !isFixedToWorld_)) return;
  own_ = own->proxy();
  connected_ = connected;
  if (!connected_) return;
  own_->setJointed(*connected_, true);
  connected_->setJointed(*own_, true);
}

int JointLink::versionOfBodies() const { return own_->version() + (connected_ ? connected_->version() : 0); }

void JointLink::updateConstraint() {
  if (!own_) return;
  if (builtVersion_ != versionOfBodies()) {
    dropConstraint();
    // Noted after dropConstraint, which resets it to -1, and before the return, so that two bodies
    // that cannot move are not tried again until a version changes.
    builtVersion_ = versionOfBodies();
    if (!own_->isDynamic() && !(connected_ && connected_->isDynamic())) return;
    constraint_ = joint_.makeConstraint({own_->forBullet(), connected_ ? connected_->forBullet() : *world_,
                                         fromCenterOfMass(own_, inOwn_), fromCenterOfMass(connected_, inConnected_)});
    simulation_.add(*constraint_);
  }
  if (constraint_) joint_.applyLimits(*constraint_);
}

void JointLink::dropConstraint() {
  // Bullet's world keeps a plain pointer to the constraint, so it is taken out before it is
  // destroyed.
  if (constraint_) simulation_.remove(*constraint_);
  constraint_.reset();
  builtVersion_ = -1;
}

void JointLink::release() {
  dropConstraint();
  if (connected_) {
    own_->setJointed(*connected_, false);
    connected_->setJointed(*own_, false);
  }
  if (own_) own_->wake();
  own_ = connected_ = nullptr;
}

}  // namespace kelvard
