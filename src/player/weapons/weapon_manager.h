#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/objects.h"

namespace kelvard {

class FPSinput;
class WeaponScript;

/// The weapon holder under the local player's camera. It builds one weapon per loadout entry, takes out the first gun
/// and switches on keys, on the HUD's weapon buttons and after leaving a vehicle.
///
/// Slots: 0 the knife, 1 the hand grenade (its ammunition is the grenade count), 2 and up the guns in loadout order.
/// The offline zombie player alone has a single weapon in slot 0.
class WeaponManager final : public Component {
 public:
  /// The manager that woke last: the local player's.
  static inline Static<Ref<WeaponManager>> i;

  float throwNadeSpeed = 1;          // of the body's "ThrowNade" clip
  float fireKnifeSpeed = 1;          // of the body's "KnifeHit" clip
  float showKnifeTime = 3;           // seconds before the hands' pose returns after a quick knife
  float showNadeTime = 3;            // the same after a quick grenade
  float SwitchTime = 0.5f;           // seconds from putting one weapon away to taking the next out
  Ref<WeaponScript> SelectedWeapon;  // the held one, refreshed every frame
  int index = 0;                     // the held slot
  Asset<AudioClip> takeInAudio;
  std::vector<Ref<WeaponScript>> allWeapons;
  std::vector<Ref<WeaponScript>> availableWeapons;  // every weapon under the holder, hidden ones too
  bool canSwitch = false;                           // false while a switch runs
  bool Initialized = false;                         // the first weapon has been taken out
  Ref<FPSinput> motor;

  static void describe(Type<WeaponManager>& type);

  void TouchSwitchWeapon(int id);
  TimedSequence SwitchWeapons(Ref<SceneObject> currentWeapon, Ref<SceneObject> nextWeapon);
  void TakeFirstWeapon(const Ref<SceneObject>& nextWeapon);
  void HideAllWeapons();
  /// Rebuilds after the loadout has changed in a match: kept weapons keep their slots, new ones come last.
  void ReInit();
  void DisableWeapons();
  /// No weapon is active.
  bool test() const;

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;

  void buildWeapons();
  Ref<WeaponScript> addWeapon(const Template& weapon, Vec3 offsetFromCamera);
  TimedSequence waitFin();
  void startingGrenades();
  void switchKeys();
  void stepTo(int slot);
  bool drives() const;
};

}  // namespace kelvard
