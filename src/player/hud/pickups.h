#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/render/light.h"
#include "platform/scene/objects.h"

// Weapons and ammunition lying about, and the small parts that weapon objects may carry.

namespace kelvard {

class WeaponManager;
class WeaponScript;

/// Takes up weapon items that the body walks into: ammunition for a weapon it carries, or, on F, a weapon of the
/// loadout that it does not hold yet.
class WeaponPickUp final : public Component {
 public:
  enum class PickUpStyle { Replace, Add };

  PickUpStyle pickUpStyle = PickUpStyle::Replace;
  int pickAmmoMultiply = 1;  // magazines an item holds
  int reserveAmmoLimit = 3;  // magazines of reserve beyond which items are left lying
  float throwForce = 500;
  Ref<SceneObject> spawnObject;  // where a dropped weapon appears
  Ref<WeaponManager> weapManager;
  int actionsToDisplay = 5;
  float messageTimeOut = 5;  // seconds
  /// World objects of the weapons that can be dropped, each named like its weapon.
  std::vector<Template> weapons;
  std::vector<Ref<WeaponScript>> playerWeapons;
  std::vector<std::string> actionsList;
  std::vector<float> timer;
  Template weaponToThrow;
  Ref<WeaponScript> newWeapon;
  Ref<SceneObject> WeaponToPick;
  std::string text;

  static void describe(Type<WeaponPickUp>& type);

  const std::string& Text() const { return text; }
  void AssignWeapon(Ref<SceneObject> weapon);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void takeUp(bool adds);
  void say(std::string message);
};

/// A weapon or its ammunition lying in the map; its object is named like the weapon.
class WeaponItem final : public Component {
 private:
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

/// Hides the launcher's loaded shell once it is empty.
class AmmoDeactivator final : public Component {
 public:
  std::vector<Ref<SceneObject>> objectsToDeactivate;
  Ref<WeaponScript> weapScript;

  static void describe(Type<AmmoDeactivator>& type);

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;
};

/// A torch on a weapon, switched with G.
class Flashlight final : public Component {
 public:
  bool turnOn = false;
  Ref<Light> flashLight;
  Asset<AudioClip> OnOffAudio;

  static void describe(Type<Flashlight>& type);

  void flashLightOnOff();

 private:
  void onFirstFrame() override;
  void onFrame() override;
};

}  // namespace kelvard
