/*
 * Keeps the collider's proxy in the physics world in step with the component. Enabling adds the
 * proxy and disabling removes it; in between, changes of shape, pose, parent, layer or trigger
 * role are noted on it.
 */
#include "platform/physics/collider.h"

#include "platform/physics/character_controller.h"
#include "platform/physics/world/physics_world.h"
#include "platform/scene/type.h"

namespace kelvard {

void Collider::describe(Type<Collider>& type) {
  type.field("isTrigger", &Collider::isTrigger_)
      .field("center", &Collider::center_)
      .field("material", &Collider::material);
}

void Collider::setTrigger(bool trigger) {
  // The new value is stored even while the collider is off; only the notes to the world are left
  // out.
  if (std::exchange(isTrigger_, trigger) == trigger || !proxy_) return;
  physics().world().noteNewRules(*proxy_);
  reshape();
}

void Collider::setCenter(Vec3 center) {
  if (std::exchange(center_, center) != center) reshape();
}

Ref<RigidBody> Collider::body() const {
  for (Ref<SceneObject> at = object(); at && !at->get<CharacterController>(); at = at->parent()) {
    // A body without a proxy is passed over, and the search goes on with the parent.
    if (const Ref<RigidBody> body = at->get<RigidBody>(); body && body->proxy()) return body;
  }
  return {};
}

Bounds Collider::bounds() const {
  if (!proxy_) return {object().position(), object().position()};
  // Moves are only noted when they happen, so the index must catch up before the box is read.
  physics().world().colliders().catchUp();
  return proxy_->bounds();
}

Vec3 Collider::closestPointOnBounds(Vec3 point) const {
  const Bounds box = bounds();
  return glm::clamp(point, box.min, box.max);
}

void Collider::reshape() {
  if (proxy_) physics().world().colliders().noteNewShape(*proxy_);
}

void Collider::onEnable() {
  watchMoves();
  proxy_ = &physics().world().colliders().add(*this);
}

// `proxy_` is already null when the removal begins.
void Collider::onDisable() { physics().world().removeCollider(*std::exchange(proxy_, nullptr)); }

void Collider::onMoved() {
  if (proxy_) physics().world().colliders().noteMove(*proxy_);
}

void Collider::onReparented() {
  if (proxy_) physics().world().colliders().assignBody(*proxy_);
}

void Collider::onLayerChanged() {
  if (!proxy_) return;
  physics().world().colliders().noteNewLayer(*proxy_);
  physics().world().noteNewRules(*proxy_);
}

}  // namespace kelvard
