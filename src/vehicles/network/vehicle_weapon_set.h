#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/content/model.h"
#include "platform/scene/objects.h"

namespace kelvard {

class ParticleSystem;

/// One weapon of a car, tank or helicopter, as its template sets it, with the count of its current cycle.
struct VehicleWeaponSet {
  std::string Name;  // shown on the HUD; "Missile" kicks the vehicle back
  std::vector<Ref<SceneObject>> ShootPos;
  Template Projectile;
  float FireRate = 0.1f;  // seconds between shots
  int CurAmmoSpent = 0;
  int AmmoToSpendTilCooldown = 30;
  float Cooldown = 2;  // seconds
  float CurCooldown = 0;
  bool InstantiateOverNetwork = false;
  Asset<AudioClip> clip;
  std::vector<Ref<ParticleSystem>> MuzzleFlashes;
  bool shakeCamera = false;
  Asset<Texture> image;

  static void describe(Type<VehicleWeaponSet>& type);
  /// "27 | 30": the shots left in the cycle and the cycle's size.
  std::string ammoLine() const;
};

/// The chosen one of `weapons`, clamped to those there are; `unarmed` when there are none.
VehicleWeaponSet& weaponAt(std::vector<VehicleWeaponSet>& weapons, int chosen, VehicleWeaponSet& unarmed);

}  // namespace kelvard
