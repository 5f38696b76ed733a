#pragma once

#include <map>

#include "platform/audio/audio_clip.h"
#include "platform/net/network_component.h"
#include "platform/render/mesh_renderer.h"
#include "player/weapons/weapon_script.h"

// A shot is real only on the shooter's client; the others replay it on the shooter's body copy with bullets that
// fly and make impacts but do no damage.

namespace kelvard {

class PlayerNetworkController;

/// The sending half, beside each first-person `WeaponScript`.
class WeaponSync_Catcher final : public Component {
 public:
  Ref<SceneObject> playerRoot;
  Ref<WeaponScript> weapScript;
  Ref<PlayerNetworkController> pnc;  // none offline

  static void describe(Type<WeaponSync_Catcher>& type);

  /// Relays one shot to the other clients through the body; nothing offline.
  void Fire();

 private:
  void onFirstFrame() override;
};

/// The receiving half, on a third-person weapon of a body copy, and the gun of a computer-controlled shooter.
class WeaponSync final : public Component {
 public:
  /// The first-person template of the same weapon: its `WeaponScript` gives the behaviour, the bullet and the sound.
  Template firstPersonWeapon;
  Ref<SceneObject> firePoint;
  Template bullet;
  Ref<MeshRenderer> muzzleFlash;
  Ref<ParticleSystem> newMuzzleFlash3D;
  Template projectile;
  Asset<AudioClip> fireAudio;
  bool canEject = false;
  Ref<SceneObject> ejectionPort;
  Template shellTemplate;
  float horizontalForce = 50;
  float verticalForce = 100;

  static void describe(Type<WeaponSync>& type);

  void syncMachineGun(float spread);
  void syncShotGun(float fractions);
  void syncGrenadeLauncher(float initialSpeed);
  void syncKnife(float ignored);
  /// For computer-controlled shooters; `firedByAi` makes the bullets an enemy's.
  void Fire(bool firedByAi);

 private:
  void onFirstFrame() override;
  /// Of `firstPersonWeapon`; null without one.
  const WeaponScript* original() const;

  TimedSequence machineGunReplica(float spread, bool firedByAi);
  TimedSequence shotgunReplica(int pellets, bool firedByAi);
  void launcherReplica(float initialSpeed);
  bool replicaBullet(Quat aim, float spread, bool firedByAi);
  /// Where the shot goes: on a body copy, towards what its owner looked at; else along the fire point.
  Quat aim() const;
  TimedSequence flash();
  void play();
  void ejectShell();
};

/// A networked one-shot sound: "PlayAudioSource" plays a clip by name, then the owner removes the object.
class NetworkAudioSource final : public NetworkComponent {
 public:
  std::vector<Asset<AudioClip>> m_clips;
  std::map<std::string, Asset<AudioClip>, std::less<>> m_audioClips;

  static void describe(Type<NetworkAudioSource>& type);

  TimedSequence PlayAudioSource(std::string clipName);

 private:
  void onWake() override;
};

}  // namespace kelvard
