#pragma once

#include <optional>

#include "platform/net/network_component.h"
#include "platform/physics/collider.h"
#include "platform/scene/objects.h"

// Grenades and launcher shells, the explosions they leave, and the timed removal of short-lived objects.

namespace kelvard {

/// A rigid body that faces along its flight and explodes on its first collision or when its time runs out. Created
/// over the network, it streams its flight, so that the others see it fly where it flies.
class Projectile final : public NetworkComponent {
 public:
  Template explosion;
  // What its firer sets in place of the blast's own reach (metres) and push; unset, the blast's own serve.
  std::optional<float> explosionRadius, explosionForce;
  float destroyDelay = 0;  // seconds to the timed explosion, when above 0
  float timeOut = 3;       // seconds to it otherwise
  std::vector<Ref<SceneObject>> objectsToDestroy;
  bool shakeCamera = false;
  float maximumShakeDistance = 130;  // metres
  ContactPoint contact;
  /// Turns up onto the contact's normal; all zero, which counts as no rotation, before any contact.
  Quat rotation{0, 0, 0, 0};
  bool isRemote = false;  // this copy deals no damage
  bool useNetworkToDestroy = false;
  bool ApplyProjectileForceOnStart = false;
  float ProjectileForce = 5;
  bool once = false;
  bool killed = false;

  static void describe(Type<Projectile>& type);

  void Kill();
  void NetworkDestroy();
  void OnSerializeState(StateStream& stream) override;

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Collision& collision) override;
};

/// Deals its damage once, on its first frame, to everything in reach, falling off linearly to the rim; then pushes
/// bodies, plays its particles and goes.
class ExplosionDamage final : public Component {
 public:
  float explosionRadius = 5;    // metres
  float explosionPower = 10;    // push
  float explosionDamage = 100;  // at the centre
  float explosionTimeout = 2;   // seconds until the object goes
  Ref<SceneObject> player1;
  bool isRemote = false;  // shows and pushes, but deals no damage

  static void describe(Type<ExplosionDamage>& type);

  /// Full damage inside the bounds, nothing at the rim.
  static float falloff(float damage, float distance, float radius);

 private:
  void onFirstFrame() override { start(explode()); }
  TimedSequence explode();
  /// `blasted`: the room enemies this blast has hurt, each once.
  void damage(Collider& collider, Vec3 center, std::vector<const SceneObject*>& blasted);
  void push(Vec3 center);
};

/// Removes its object after `lifeTime`: over the network by its owner in a room, else locally.
class WaitForDestroy : public Component {
 public:
  bool escape = false;  // not in a room
  float lifeTime = 2;   // seconds

  static void describe(Type<WaitForDestroy>& type);

 protected:
  TimedSequence removal(bool onlyWhileConnected);

 private:
  void onWake() override;
  void onFirstFrame() override { start(removal(false)); }
};

/// The same, but outside a room it removes its object only while connected.
class WaitForDestroyOfflineRG final : public WaitForDestroy {
 public:
  static void describe(Type<WaitForDestroyOfflineRG>& type);

 private:
  void onFirstFrame() override { start(removal(true)); }
};

/// Destroys its object `lifeTime` seconds after it wakes.
class WaitForDestroyMetalBlood final : public Component {
 public:
  float lifeTime = 2;  // seconds

  static void describe(Type<WaitForDestroyMetalBlood>& type);

 private:
  void onWake() override { destroy(object(), lifeTime); }
};

}  // namespace kelvard
