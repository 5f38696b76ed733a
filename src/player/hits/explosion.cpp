/*
 * Takes a projectile from its first frame to its explosion, then deals the explosion's damage and
 * push. A timer and a collision both lead to Projectile::Kill, and the killed flag lets the first
 * of them through. Kill creates the blast and hands it isRemote and the firer's settings, which
 * ExplosionDamage reads on its own first frame. A remote blast skips the damage but still pushes
 * and plays its particles. The WaitForDestroy types are separate and just remove their object
 * after a delay.
 */
#include "player/hits/explosion.h"

#include "ai/offline/enemy_hits.h"
#include "ai/room/room_enemies.h"
#include "match/director/mode_rules.h"

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/net/state_stream.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/type.h"
#include "player/hits/bullet.h"
#include "player/match_context.h"
#include "vehicles/network/vehicle_damage.h"

namespace kelvard {
namespace {

constexpr float kShakeMagnitude = 4;
constexpr float kShakeRoughness = 4;
constexpr float kShakeFadeIn = 0.1f;  // seconds
constexpr float kShakeFadeOut = 1;
constexpr float kUpwardsModifier = 3;  // metres below the centre that the push seems to come from
constexpr float kParticleTime = 0.5f;  // seconds
constexpr std::string_view kExplodingRagdoll = "ExplodingRagdoll";

/// Without a view the object is this client's; with one, only its owner removes it.
void removeOwned(const Ref<SceneObject>& object) {
  const auto view = object->get<NetworkView>();
  if (!view) return destroy(object);
  if (view->isMine()) network().destroy(object);
}

bool isOneOf(const std::string& mode, std::initializer_list<std::string_view> modes) {
  return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

}  // namespace

void Projectile::describe(Type<Projectile>& type) {
  type.field("explosion", &Projectile::explosion)
      .field("destroyDelay", &Projectile::destroyDelay)
      .field("timeOut", &Projectile::timeOut)
      .field("objectsToDestroy", &Projectile::objectsToDestroy)
      .field("shakeCamera", &Projectile::shakeCamera)
      .field("maximumShakeDistance", &Projectile::maximumShakeDistance)
      .field("isRemote", &Projectile::isRemote)
      .field("ApplyProjectileForceOnStart", &Projectile::ApplyProjectileForceOnStart)
      .field("ProjectileForce", &Projectile::ProjectileForce)
      .state("killed", &Projectile::killed);
  // onFirstFrame passes the name "Kill" to callLater, so the two strings must stay the same.
  type.method("Kill", &Projectile::Kill).method("NetworkDestroy", &Projectile::NetworkDestroy);
}

void Projectile::onFirstFrame() {
  // Without a view, isRemote keeps what the creator set.
  if (const auto view = get<NetworkView>()) isRemote = network().inRoom() && !view->isMine();
  callLater("Kill", destroyDelay > 0 ? destroyDelay : timeOut);
  if (ApplyProjectileForceOnStart) {
    if (const auto body = get<RigidBody>()) body->addForce(object().forward() * ProjectileForce, ForceMode::Impulse);
  }
}

// The local values are read first because the same sync call serves both writing and reading. A
// projectile without a body still passes a zero velocity, so the stream holds the same two values
// either way. After Kill, incoming state is ignored and can't move the spent object.
void Projectile::OnSerializeState(StateStream& stream) {
  const auto body = get<RigidBody>();
  Vec3 position = object().position();
  Vec3 velocity = body ? body->velocity() : Vec3();
  if (!stream.sync(position, velocity) || stream.isWriting() || killed) return;
  object().setPosition(position);
  if (body) body->setVelocity(velocity);
}

void Projectile::onPhysicsStep() {
  const auto body = get<RigidBody>();
  // A body at rest gives no direction to face, so the last rotation is kept.
  if (body && lengthSquared(body->velocity()) > 0) object().setRotation(lookRotation(body->velocity()));
}

void Projectile::onCollisionEnter(const Collision& collision) {
  // A collision without contacts leaves `once` unset, so a later one can still set off the
  // explosion.
  if (once || collision.contacts.empty()) return;
  once = true;
  contact = collision.contacts.front();
  // Must be set before Kill, which gives it to the blast. A level floor, whose normal is up, means
  // no turn; a wall tips the blast by 90 degrees.
  rotation = fromToRotation(kUp, contact.normal);
  Kill();
}

void Projectile::Kill() {
  if (killed) return;
  // Set before anything else, so the timer still pending after a collision finds the work done and
  // makes no second blast.
  killed = true;
  if (explosion) {
    const auto blast = instantiate(explosion, object().position(), normalized(rotation));
    if (const auto damage = blast->get<ExplosionDamage>()) {
      damage->isRemote = isRemote;
      // An unset value keeps the blast's own: with a radius of 5 there, nothing set leaves 5 and a
      // set 8 gives 8.
      damage->explosionRadius = explosionRadius.value_or(damage->explosionRadius);
      damage->explosionPower = explosionForce.value_or(damage->explosionPower);
    }
  }
  if (const auto trail = inChildren<ParticleSystem>()) trail->stop();
  const auto shaker = CameraShaker::current();
  if (shakeCamera && shaker && distance(shaker->object().position(), object().position()) <= maximumShakeDistance) {
    shaker->shakeOnce(kShakeMagnitude, kShakeRoughness, kShakeFadeIn, kShakeFadeOut);
  }
  // Children are let go before the object is removed, since they would be destroyed with it and a
  // stopped trail could not fade out.
  for (const auto& child : object().children()) child->setParent({});
  removeOwned(object());
  for (const auto& extra : objectsToDestroy) destroy(extra);
}

// Removes the projectile without a blast. Unlike removeOwned, it does nothing when there is no
// view.
void Projectile::NetworkDestroy() {
  const auto view = get<NetworkView>();
  if (view && view->isMine()) network().destroy(object());
}

void ExplosionDamage::describe(Type<ExplosionDamage>& type) {
  type.field("explosionRadius", &ExplosionDamage::explosionRadius)
      .field("explosionPower", &ExplosionDamage::explosionPower)
      .field("explosionDamage", &ExplosionDamage::explosionDamage)
      .field("explosionTimeout", &ExplosionDamage::explosionTimeout)
      .field("isRemote", &ExplosionDamage::isRemote);
}

float ExplosionDamage::falloff(float damage, float distance, float radius) {
  // Damage 100 and radius 5 give 100 * (1 - 2 / 5) = 60 at a distance of 2. The cap at 1 keeps the
  // result from going negative beyond the rim.
  return damage * (1 - std::min(distance / radius, 1.0f));
}

TimedSequence ExplosionDamage::explode() {
  const Vec3 center = object().position();
  const QueryFilter everything{.layers = kAllLayers};
  if (!isRemote) {
    // One list serves the whole blast, so that a target reached through several colliders can be
    // recognised.
    std::vector<const SceneObject*> blasted;
    for (const auto& collider : physics().overlapSphere(center, explosionRadius, everything)) {
      if (collider) guarded([&] { damage(*collider, center, blasted); });
    }
  }
  push(center);
  // Timed from the blast, not from the end of the particles: by default they stop after 0.5
  // seconds and the object goes at 2.
  destroy(object(), explosionTimeout);
  if (const auto particles = get<ParticleSystem>()) {
    particles->play();
    co_await seconds(kParticleTime);
    particles->stop();
  }
}

// Finds one receiver for a collider, with the vehicle first. Distance runs to the nearest point of
// the collider's bounds, so a large object is hurt by its near side even when its middle is out of
// reach. A vehicle ends the search even when it is spared, so its parts don't go on to the enemy
// and player tests.
void ExplosionDamage::damage(Collider& collider, Vec3 center, std::vector<const SceneObject*>& blasted) {
  const float amount =
      falloff(explosionDamage, distance(center, collider.closestPointOnBounds(center)), explosionRadius);
  if (amount <= 0) return;
  SceneObject& root = collider.object().root();
  if (const Ref<VehicleDamage> vehicle = collider.object().inParents<VehicleDamage>()) {
    // A blast hurts the vehicles of other riders only, once however many of their parts it reaches, and credits
    // their destruction to the thrower.
    if (std::ranges::find(blasted, &vehicle->object()) != blasted.end() || !ridesAgainstUs(*vehicle)) return;
    blasted.push_back(&vehicle->object());
    vehicle->ApplyDamage(amount, network().localPlayer());
    return;
  }
  if (blastOfflineEnemy(root, amount, blasted)) return;
  if (inRoomMatch() && blastRoomEnemy(root, amount, blasted)) return;
  const std::string mode = matchMode();
  if (isPlayerBody(root)) {
    // In DM every player body counts as an enemy, whatever the team names. The tag below is that
    // of the blast's own root and overrides both mode and team.
    const bool enemy = mode == modes::DM || teamOfBody(root) != localTeam();
    const bool hurtsPlayers = !isOneOf(mode, {modes::YouVsZombie, modes::ClearArea, modes::YouVsSoldier});
    if ((hurtsPlayers && enemy) || object().root().tag() == kExplodingRagdoll) {
      return requestBodyDamage(root, amount);
    }
  }
  if (!isParkedVehicle(root)) Bullet::damageNearestHitBox(collider.object(), amount);
}

// Makes its own query and runs on remote copies too. Colliders without a body are passed over.
void ExplosionDamage::push(Vec3 center) {
  const QueryFilter everything{.layers = kAllLayers};
  for (const auto& collider : physics().overlapSphere(center, explosionRadius, everything)) {
    const auto body = collider ? collider->body() : Ref<RigidBody>();
    if (body) body->addExplosionForce(explosionPower, center, explosionRadius, kUpwardsModifier);
  }
}

void WaitForDestroy::describe(Type<WaitForDestroy>& type) {
  type.field("escape", &WaitForDestroy::escape).field("lifeTime", &WaitForDestroy::lifeTime);
}

void WaitForDestroyOfflineRG::describe(Type<WaitForDestroyOfflineRG>& type) { type.base<WaitForDestroy>(); }

void WaitForDestroyMetalBlood::describe(Type<WaitForDestroyMetalBlood>& type) {
  type.field("lifeTime", &WaitForDestroyMetalBlood::lifeTime);
}

// Decided once on waking; joining or leaving a room later does not change the path that removal
// takes.
void WaitForDestroy::onWake() { escape = !network().inRoom(); }

// In a room, an object with a view waits out lifeTime on every client, and then its owner alone
// removes it for all. Otherwise a local timer is set at once; onlyWhileConnected matters on this
// second path alone.
TimedSequence WaitForDestroy::removal(bool onlyWhileConnected) {
  if (!escape && get<NetworkView>()) {
    co_await seconds(lifeTime);
    if (get<NetworkView>()->isMine()) network().destroy(object());
    co_return;
  }
  if (onlyWhileConnected && !network().isConnected()) co_return;
  destroy(object(), lifeTime);
}

}  // namespace kelvard
