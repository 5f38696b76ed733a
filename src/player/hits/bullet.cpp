/*
 * Flies a bullet by sweeping a ray along its path each frame, and handles the first thing that
 * stops it. A hit ends the flight, pushes a physics body, shows an effect and, unless a shield
 * took it, passes the damage on while game data is loaded. Whoever fired the bullet decides how
 * the local player's own colliders count. Removal goes through one function that respects network
 * ownership, whether the lifetime runs out or something is struck.
 */
#include "player/hits/bullet.h"

#include "platform/render/trail_renderer.h"

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/type.h"
#include "player/match_context.h"

namespace kelvard {
namespace {

constexpr std::string_view kHeliBullet = "HeliBullet";
constexpr std::string_view kShield = "Shield";
constexpr std::string_view kMetal = "Metal";
constexpr std::string_view kOwnCapsule = "Capsule";

/// Bullets fly through triggers (ladders, zones, pick-ups) except a body's hit boxes, and through a body's own
/// capsule, which is there for walking: its hit boxes inside take the hits.
bool isInTheWay(const Hit& hit, const SceneObject* ignore) {
  const Collider& collider = *hit.collider;
  // Anything under the ignored object is skipped first, hit boxes included, so a shooter passed as
  // `ignore` cannot be struck.
  if (ignore && hit.object().isInside(*ignore)) return false;
  const bool bodyPart = isPlayerBody(hit.object());
  if (collider.isTrigger()) return bodyPart;
  return !(bodyPart && dynamic_cast<const CharacterController*>(&collider));
}

}  // namespace

void Bullet::describe(Type<Bullet>& type) {
  type.field("firedByAi", &Bullet::firedByAi)
      .field("firedByPlayer", &Bullet::firedByPlayer)
      .field("damageIfImFiredByAI", &Bullet::damageIfImFiredByAI)
      .field("speed", &Bullet::speed)
      .field("life", &Bullet::life)
      .field("singleplayerAiModeHeadshotDamage", &Bullet::singleplayerAiModeHeadshotDamage)
      .field("singleplayerAiModeDamage", &Bullet::singleplayerAiModeDamage)
      .field("damage", &Bullet::damage)
      .field("impactForce", &Bullet::impactForce)
      .field("impactHoles", &Bullet::impactHoles)
      .field("doDamage", &Bullet::doDamage)
      .field("impactObjects", &Bullet::impactObjects)
      .field("HitSound", &Bullet::HitSound)
      .field("VehicleHitSound", &Bullet::VehicleHitSound)
      .state("hasHit", &Bullet::hasHit);
  type.method("NewDestroy", &Bullet::NewDestroy);
}

std::optional<Hit> Bullet::firstInTheWay(Vec3 origin, Vec3 direction, float reach, const SceneObject* ignore) {
  return physics().raycastFirst(origin, direction, reach, [&](const Hit& hit) { return isInTheWay(hit, ignore); });
}

// Climbs from the struck object toward the root and stops at the first one whose send reports
// success, so the damage is not applied again by a parent higher up.
void Bullet::damageNearestHitBox(SceneObject& struck, float damage) {
  for (SceneObject* at = &struck; at; at = at->parent().get()) {
    if (at->send("ApplyDamage", damage)) return;
  }
}

void Bullet::onFirstFrame() {
  newPos = oldPos = object().position();
  velocity = object().forward() * static_cast<float>(speed);
  // This timer removes a bullet that never hits anything.
  start(_NewDestroy(object(), life));
}

TimedSequence Bullet::_NewDestroy(Ref<SceneObject> go, float time) {
  co_await seconds(time);
  remove(go);
}

void Bullet::remove(const Ref<SceneObject>& target) {
  if (!target) return;
  const auto view = target->get<NetworkView>();
  if (!view) return destroy(target);
  // A networked bullet is destroyed only by the client that owns it; on the others this call does
  // nothing.
  if (view->isMine()) network().destroy(target);
}

void Bullet::removeAfterTrail() {
  // A close shot's tracer would otherwise be gone before it was ever drawn.
  const auto trail = get<TrailRenderer>();
  if (!trail || get<NetworkView>()) return remove(object());
  // The lifetime timer has to stop before the new one starts, or it could remove the bullet while
  // its trail is still fading.
  stopSequences();
  start(_NewDestroy(object(), trail->time));
}

void Bullet::onFrame() {
  if (hasHit) return;
  newPos += velocity * frameTime();
  const Vec3 stretch = newPos - oldPos;
  if (object().tag() == kHeliBullet && stretch.y > 0) remove(object());
  const float reach = length(stretch);
  if (reach > 0) {
    const auto stops = [&](const Hit& hit) {
      return (isInTheWay(hit, nullptr) || strikesLocalCapsule(hit)) && !passesThrough(hit);
    };
    // Testing the whole stretch, not just the end point, keeps fast bullets from skipping thin
    // walls: at 200 m/s a 0.02 s frame covers 4 m.
    if (const std::optional<Hit> hit = physics().raycastFirst(oldPos, stretch, reach, stops)) return impact(*hit);
  }
  // This takes the place held before the move below, so from the second frame on each ray starts
  // one frame further back and overlaps the stretch already tested.
  oldPos = object().position();
  object().setPosition(newPos);
}

// The local body has no hit boxes of its own, only its capsule: an enemy's shot strikes that.
bool Bullet::strikesLocalCapsule(const Hit& hit) const {
  if (!firedByAi || !dynamic_cast<const CharacterController*>(hit.collider.get())) return false;
  const auto body = localBody();
  return body && &hit.object().root() == body.get();
}

// The local player's own shots start close to their body, so parts of it with "Capsule" anywhere
// in their name do not stop them.
bool Bullet::passesThrough(const Hit& hit) const {
  if (!firedByPlayer) return false;
  const auto body = localBody();
  return body && &hit.object().root() == body.get() && hit.object().name().find(kOwnCapsule) != std::string::npos;
}

void Bullet::impact(const Hit& hit) {
  newPos = hit.point;
  // Stops onFrame from moving the bullet or hitting again while it lingers for its trail.
  hasHit = true;
  // Turns the effect's up axis to point straight out of the surface.
  const Quat rotation = fromToRotation(kUp, hit.normal);
  if (const auto body = hit.collider->body())
    body->addForce(object().forward() * static_cast<float>(impactForce), ForceMode::Impulse);
  removeAfterTrail();
  if (impactHoles) showImpact(hit, rotation);
  // A shield shows the metal effect and returns before any damage is routed.
  if (hit.object().tag() == kShield) {
    for (const Template& effect : impactObjects) {
      if (effect.name() != kMetal) continue;
      instantiate(effect, hit.point, rotation);
      return;
    }
    return;
  }
  if (gameDataLoaded()) {
    routeDamage(hit);
    endOfHit(hit);
  }
  oldPos = object().position();
  object().setPosition(newPos);
}

void Bullet::showImpact(const Hit& hit, Quat rotation) {
  // A body's hit boxes are untagged joints: the body's own tag says that it bleeds.
  const auto shown = [&](const std::string& surface) {
    const auto effect = std::find_if(impactObjects.begin(), impactObjects.end(),
                                     [&](const Template& one) { return one.name() == surface; });
    if (effect == impactObjects.end()) return false;
    instantiate(*effect, hit.point, rotation);
    return true;
  };
  // The root's tag is tried only when no effect matches the struck object's own tag, so at most
  // one effect appears here.
  if (!shown(hit.object().tag())) shown(hit.object().root().tag());
}

}  // namespace kelvard
