#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/scene/objects.h"

// The settings and ammunition of each way of firing, and of aiming and swaying, as weapon templates write them.

namespace kelvard {

template <class T>
class Type;

/// Rifles, pistols and sniper rifles.
struct MachineGun {
  Template bullet;
  Ref<SceneObject> muzzleFlash;
  Ref<ParticleSystem> newMuzzleFlash;
  int machineGunDefaultClips = 0;  // `clips` when the weapon woke
  Asset<AudioClip> fireSound;
  Asset<AudioClip> reloadSound;
  Ref<Light> pointLight;
  float fireRate = 0.05f;  // seconds between shots
  int bulletsPerClip = 40;
  int clips = 15;  // reserve bullets, not magazines
  int bulletsLeft = 0;
  float reloadTime = 1;       // seconds
  float NoAimErrorAngle = 3;  // degrees of spread from the hip
  float AimErrorAngle = 0;    // degrees of spread down the sights

  static void describe(Type<MachineGun>& type);
};

/// Pellets in a cone; one bullet of ammunition a shot.
struct shotGun {
  Template bullet;
  int fractions = 5;     // pellets a shot
  float errorAngle = 3;  // degrees
  float fireRate = 1;    // seconds
  float reloadTime = 2;  // seconds
  Asset<AudioClip> fireSound;
  Asset<AudioClip> reloadSound;
  int bulletsPerClip = 40;
  int bulletsLeft = 0;
  int clips = 15;  // reserve bullets
  Ref<ParticleSystem> smoke;

  static void describe(Type<shotGun>& type);
};

/// The launcher, and the hand grenade, whose `ammoCount` is the player's grenade count.
struct GrenadeLauncher {
  Template projectile;
  Asset<AudioClip> fireSound;
  Asset<AudioClip> reloadSound;
  int initialSpeed = 20;          // metres a second
  float shotDelay = 0;            // seconds from the press to the release
  float waitBeforeReload = 0.5f;  // seconds
  float reloadTime = 0.5f;        // seconds; also the interval between shots
  int ammoCount = 1;

  static void describe(Type<GrenadeLauncher>& type);
};

struct Knife {
  Template bullet;  // the blow's hit volume
  Asset<AudioClip> fireSound;
  float fireRate = 0.5f;  // seconds
  float delayTime = 0;    // seconds from the swing to the blow

  static void describe(Type<Knife>& type);
};

struct AimVariables {
  Vec3 aimPosition;
  /// Each frame the weapon and the view move by frame time / smoothTime of what is left.
  float smoothTime = 5;  // seconds
  int toFov = 45;        // degrees
  float aimBobbingAmount = 0;
  bool playAnimation = false;  // the fire clip plays down the sights too

  static void describe(Type<AimVariables>& type);
};

/// The weapon tilts against the look.
struct RotationReal {
  int RotationAmplitude = 2;  // degrees for each unit of look input
  int smooth = 7;             // per second

  static void describe(Type<RotationReal>& type);
};

/// The weapon lags behind walking and falling.
struct SmoothMov {
  float maxAmount = 0.5f;  // metres
  int Smooth = 3;          // per second

  static void describe(Type<SmoothMov>& type);
};

struct cameraRecoil {
  float recoilPower = 0.5f;  // degrees that each shot lifts the view
  float shakeAmount = 6;     // degrees of kick
  int smooth = 3;            // per second

  static void describe(Type<cameraRecoil>& type);
};

}  // namespace kelvard
