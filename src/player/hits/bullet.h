#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/physics/physics.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// The hit model of every gunshot: a small object that flies straight, casts a ray over the stretch it covered, stops
/// at the first thing it meets, shows the impact and decides what the hit does. Its creator marks it right after
/// making it: `firedByPlayer` for the local player's own shot, `doDamage` when it may hurt others, `firedByAi` for an
/// enemy's. Replicas of other clients' shots never damage.
class VehicleDamage;

class Bullet final : public Component {
 public:
  bool firedByAi = false;
  bool firedByPlayer = false;
  int damageIfImFiredByAI = 3;                // to the offline player's body
  int speed = 500;                            // metres a second
  float life = 3;                             // seconds without a hit
  int singleplayerAiModeHeadshotDamage = 30;  // damage and money for a head hit on an enemy
  int singleplayerAiModeDamage = 20;          // and for a body hit
  int damage = 20;                            // to player bodies and vehicles
  int impactForce = 10;
  bool impactHoles = true;
  bool doDamage = false;
  /// Impact effects; one is shown where the hit collider's tag equals its name. "Metal" serves shields too.
  std::vector<Template> impactObjects;
  Vec3 velocity;
  Vec3 newPos;
  Vec3 oldPos;
  bool hasHit = false;
  Asset<AudioClip> HitSound;
  Asset<AudioClip> VehicleHitSound;

  static void describe(Type<Bullet>& type);

  /// Hit boxes sit inside each other along a body's joints: only the nearest one from the struck part upward takes
  /// the "ApplyDamage", or a head shot would count once more for every joint below the head.
  static void damageNearestHitBox(SceneObject& struck, float damage);
  /// What a shot along this ray would strike; colliders on `ignore` and below are left out.
  static std::optional<Hit> firstInTheWay(Vec3 origin, Vec3 direction, float reach, const SceneObject* ignore);

  void NewDestroy(Ref<SceneObject> go, float time) { start(_NewDestroy(std::move(go), time)); }
  TimedSequence _NewDestroy(Ref<SceneObject> go, float time);

 private:
  void onFirstFrame() override;
  void onFrame() override;

  bool passesThrough(const Hit& hit) const;
  /// Lets the tracer fade where the shot struck before the bullet goes.
  void removeAfterTrail();
  bool strikesLocalCapsule(const Hit& hit) const;
  void impact(const Hit& hit);
  void showImpact(const Hit& hit, Quat rotation);
  void routeDamage(const Hit& hit);
  void hitLocalBody(const Hit& hit);
  void hitPlayer(const Hit& hit);
  void hitVehicle(VehicleDamage& vehicle, const Hit& hit);
  void endOfHit(const Hit& hit);
  void remove(const Ref<SceneObject>& target);
};

}  // namespace kelvard
