/*
 * Works out world poses from local ones on demand. The setters change the local pose, converting
 * world values through the parent, and markMoved marks the object and its descendants stale. The
 * next read of a world value refreshes the pose, going up through stale ancestors first. So no
 * fresh pose lies below a stale one, which is what lets markMoved stop early.
 */
#include "platform/scene/component.h"

namespace kelvard {

void SceneObject::refreshPose() const {
  poseIsStale_ = false;
  if (!parent_) {
    worldPose_ = local_;
    return;
  }
  const Pose& above = parent_->pose();
  // Scale applies first, then rotation, then the offset: local x 1 under an unrotated parent at x
  // 10 with scale 2 gives 12.
  worldPose_ = {above.position + above.rotation * (above.scale * local_.position), above.rotation * local_.rotation,
                above.scale * local_.scale};
}

void SceneObject::markMoved() {
  if (poseIsStale_) return;  // Then so is everything below.
  poseIsStale_ = true;
  for (const auto& child : children_) child->markMoved();
  // Components hear of the first move after a refresh; later moves return early above until the
  // pose is read again.
  if (!movesAreWatched_) return;
  for (const auto& component : components_) component->onMoved();
}

void SceneObject::setLocalPosition(Vec3 position) {
  if (!isFinite(position)) throw std::domain_error("the position of " + path() + " would not be finite");
  if (std::exchange(local_.position, position) != position) markMoved();
}

void SceneObject::setLocalRotation(Quat rotation) {
  // Compared before normalizing, so setting the stored value again marks nothing.
  if (rotation == local_.rotation) return;
  local_.rotation = normalized(rotation);
  markMoved();
}

void SceneObject::setLocalScale(Vec3 scale) {
  if (std::exchange(local_.scale, scale) != scale) markMoved();
}

void SceneObject::setPosition(Vec3 position) { setLocalPosition(parent_ ? parent_->pointToLocal(position) : position); }

void SceneObject::setRotation(Quat rotation) {
  setLocalRotation(parent_ ? inverted(parent_->rotation()) * rotation : rotation);
}

void SceneObject::setPose(Vec3 position, Quat rotation) {
  setPosition(position);
  setRotation(rotation);
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
  const Quat turn = rotationAbout(axis, degrees);
  setPose(point + turn * (position() - point), turn * rotation());
}

void SceneObject::lookAt(Vec3 point, Vec3 up) {
  const Vec3 direction = normalized(point - position());
  if (direction != Vec3()) setRotation(lookRotation(direction, up));
}

Mat4 SceneObject::localToWorld() const {
  const Pose& world = pose();
  Mat4 matrix = glm::mat4_cast(world.rotation);
  for (int axis = 0; axis < 3; ++axis) matrix[axis] *= world.scale[axis];
  matrix[3] = Vec4(world.position, 1);
  return matrix;
}

Vec3 SceneObject::pointToWorld(Vec3 local) const { return position() + rotation() * (scale() * local); }

Vec3 SceneObject::pointToLocal(Vec3 world) const {
  Vec3 local = directionToLocal(world - position());
  // Undoes the scale of pointToWorld: an offset of 4 at scale 2 gives 2. An axis with scale 0
  // can't be undone and gives 0 instead of a division by zero.
  for (int axis = 0; axis < 3; ++axis) local[axis] = scale()[axis] != 0 ? local[axis] / scale()[axis] : 0;
  return local;
}

}  // namespace kelvard
