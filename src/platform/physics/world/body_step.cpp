/*
 * Takes a rigid body through one physics step and lets its object follow. refresh picks up outside
 * changes, applyForces works out velocities in motion_ and hands them to Bullet, and readResult
 * fetches the solved velocities and pose. show then writes a blend of previous_ and current_ to
 * the object and notes it in shown_; adoptTeleport takes a difference from that as a move made
 * from outside.
 */
#include "platform/physics/geometry/bullet_math.h"
#include "platform/physics/world/body_proxy.h"
#include "platform/physics/world/collider_index.h"
#include "platform/physics/world/simulation.h"

// How a body gets through a physics step, and how its object follows.

namespace kelvard {

BodyProxy::BodyProxy(RigidBody& component, ColliderIndex& colliders, Simulation& simulation)
    : component_(component), colliders_(colliders), simulation_(simulation) {
  previous_ = current_ = shown_ = objectPose();
  motion_.linear = component.velocity_;
  motion_.angular = component.angularVelocity_;
  body_.setUserPointer(this);
}

RigidPose BodyProxy::objectPose() const { return {component_.object().position(), component_.object().rotation()}; }

// Making the three poses equal drops whatever blend was still to be shown, and the pose cannot
// pass for a teleport. The velocities stay.
void BodyProxy::noteNewMobility() {
  previous_ = current_ = shown_ = objectPose();
  noteNewParts();
}

void BodyProxy::refresh() {
  adoptTeleport();
  if (partsAreStale_) rebuild();
}

void BodyProxy::adoptTeleport() {
  const RigidPose pose = objectPose();
  if (pose == shown_ || !isFinite(pose.position)) return;
  // Position and rotation are compared apart because shown_ may lag behind current_. If the object
  // is shown at x = 1.5 on its way from 1 to 2 and is only turned, current_ keeps its x of 2.
  if (pose.position != shown_.position) previous_.position = current_.position = pose.position;
  if (pose.rotation != shown_.rotation) previous_.rotation = current_.rotation = pose.rotation;
  shown_ = pose;
  place();
  wake();
}

void BodyProxy::place() {
  // Bullet places a body by its centre of mass. With the object unrotated at x = 5 and the centre
  // 1 further along, Bullet gets 6, and readResult takes the 1 off again.
  body_.setCenterOfMassTransform(toBullet(current_ * RigidPose{centerOfMass_}));
  locateMass();
}

// Must follow a change of current_, on which the results depend. The body's axes, each divided by
// its moment of inertia, times the transposed axes give the inverse inertia in world space.
void BodyProxy::locateMass() {
  const glm::mat3 axes = glm::mat3_cast(current_.rotation);
  const glm::mat3 yielding(axes[0] / inertia_.x, axes[1] / inertia_.y, axes[2] / inertia_.z);
  motion_.center = current_ * centerOfMass_;
  motion_.inverseMass = 1 / component_.mass_;
  motion_.inverseInertia = yielding * glm::transpose(axes);
}

void BodyProxy::accelerate(Vec3 linear, Vec3 angular) {
  acceleration_ += linear;
  angularAcceleration_ += angular;
}

void BodyProxy::applyForces(Vec3 gravity) {
  for (Tyre& tyre : tyres_) {
    if (tyre.demandsMotion()) wake();
    if (!isDynamic()) tyre.rollAlong(component_, motion_.linear);
  }
  if (isAwake()) {
    followMovedParts();
    if (component_.useGravity) acceleration_ += gravity;
    // Dividing never turns the motion round, however strong the drag: a product of 1 halves the
    // velocity, and one of 3 leaves a quarter.
    motion_.linear /= 1 + component_.drag * kPhysicsStep;
    motion_.angular /= 1 + component_.angularDrag * kPhysicsStep;
    // Needed without wheels too, since this is where the gathered accelerations reach motion_.
    driveWheels(gravity);
    body_.setLinearVelocity(toBullet(motion_.linear));
    body_.setAngularVelocity(toBullet(clampLength(motion_.angular, component_.maxAngularVelocity)));
    body_.setFriction(component_.friction);
    body_.setRestitution(component_.bounciness);
  }
  // Cleared for a sleeping body as well, or its accelerations would pile up until it wakes.
  acceleration_ = angularAcceleration_ = {};
  velocityBeforeContacts_ = motion_.linear;
}

/// The other forces are spread over the sub-steps, so the tyres can cancel them exactly and a parked car stays put.
void BodyProxy::driveWheels(Vec3 gravity) {
  constexpr int kPasses = 3;
  const int subSteps = tyres_.empty() ? 1 : tyres_.front().subStepsAt(length(motion_.linear));
  const float duration = kPhysicsStep / static_cast<float>(subSteps);
  const float weight = component_.mass_ * length(gravity);
  for (Tyre& tyre : tyres_) tyre.beginStep(component_, motion_, weight / static_cast<float>(tyres_.size()), duration);
  for (int subStep = 0; subStep < subSteps; ++subStep) {
    for (Tyre& tyre : tyres_) tyre.measureSlip(motion_);
    motion_.linear += acceleration_ * duration;
    motion_.angular += angularAcceleration_ * duration;
    for (Tyre& tyre : tyres_) tyre.beginSubStep(motion_);
    for (int pass = 0; pass < kPasses; ++pass) {
      for (Tyre& tyre : tyres_) tyre.solve(motion_);
    }
    for (Tyre& tyre : tyres_) tyre.endSubStep(motion_);
  }
}

void BodyProxy::inviteNeighbours() {
  if (!isSimulated_ || parts_.empty()) return;
  constexpr float kMargin = 0.1f;  // metres; more than the distance at which Bullet starts a contact
  // Read once, so that a wake() during the visit does not change how the remaining neighbours are
  // judged.
  const bool asleep = !isAwake();
  colliders_.visitIn(grown(bounds(), kMargin), ColliderIndex::kSolids, [&](ColliderProxy& other) {
    if (other.body() && other.body()->isDynamic()) return;
    const auto blocks = [&](const Part& part) { return mayCollide(*part.collider, other); };
    if (std::none_of(parts_.begin(), parts_.end(), blocks)) return;
    // A passing figure lets a sleeping body lie, a carried body does not.
    const bool passing = asleep && other.hasMovedSince(colliders_.step());
    if (passing && other.body()) wake();
    if (!passing || other.body()) simulation_.invite(other);
  });
}

std::optional<BodyProxy::Impact> BodyProxy::readResult() {
  // Set before the early returns, so that a body at rest gets two equal poses, by which show knows
  // it has arrived.
  previous_ = current_;
  if (!isSimulated_) return {};
  motion_.linear = body_.isActive() ? fromBullet(body_.getLinearVelocity()) : Vec3();
  motion_.angular = body_.isActive() ? fromBullet(body_.getAngularVelocity()) : Vec3();
  if (!body_.isActive()) return {};
  current_ = fromBullet(body_.getCenterOfMassTransform()) * RigidPose{-centerOfMass_};
  const std::optional<Impact> impact = stopAtWhatItPassed();
  // A stop has changed current_, so Bullet's transform must follow; otherwise Bullet already has
  // this pose.
  impact ? place() : locateMass();
  return impact;
}

/// Sweeps a small sphere in the bulkiest part along the step. Stopped where that touches, the part lies in the obstacle
/// far enough for the next step to find the contact.
std::optional<BodyProxy::Impact> BodyProxy::stopAtWhatItPassed() {
  if (parts_.empty()) return {};
  const Part& core = parts_.front();
  const Vec3 size = core.shape->bounds().size();
  const Vec3 middle = core.pose * core.shape->bounds().center();
  const CapsuleVolume sphere{previous_ * middle, previous_ * middle, std::min({size.x, size.y, size.z}) / 4};
  const Vec3 way = current_ * middle - sphere.end1;
  if (length(way) <= std::max(sphere.radius, 1e-3f)) return {};
  std::optional<Impact> first;
  colliders_.visitIn(swept(sphere.bounds(), way), ColliderIndex::kSolids, [&](ColliderProxy& other) {
    // What moves along with it, as the next limb or the next car does, has left its old place by now.
    const bool keepsPace =
        other.body() && other.body()->isDynamic() &&
        distance(other.body()->velocityBeforeContacts(), velocityBeforeContacts_) * kPhysicsStep < length(way) / 2;
    if (keepsPace || !mayCollide(*core.collider, other)) return;
    const auto met = other.sweep(sphere, normalized(way), first ? first->place.distance : length(way));
    if (met) first = Impact{core.collider, &other, *met};
  });
  // Takes back the part of the way beyond the contact: of 3 metres with a hit after 1, it takes
  // back 2. The velocity is kept, so the body still presses on in the next step.
  if (first) current_.position -= way - normalized(way) * first->place.distance;
  return first;
}

void BodyProxy::show(float fraction) {
  if (!isDynamic()) return;
  const bool carriedOff = objectPose() != shown_;  // by a body above it, which has just been shown
  const bool arrived = previous_ == current_ && showsCurrent_;
  if (arrived && !carriedOff) return;
  // Remembered because a body can come to rest while its object is still shown halfway. The poses
  // are then equal, but one more write is needed to bring the object to the end.
  showsCurrent_ = fraction >= 1 || previous_ == current_;
  if (showsCurrent_) {
    component_.object().setPose(current_.position, current_.rotation);
  } else {
    component_.object().setPose(lerp(previous_.position, current_.position, fraction),
                                slerp(previous_.rotation, current_.rotation, fraction));
  }
  // Read back instead of reusing the blend, so that rounding in the object cannot look like a
  // teleport.
  shown_ = objectPose();
}

}  // namespace kelvard
