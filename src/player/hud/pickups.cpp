/*
 * Lets a body collect weapons and ammunition lying in the map, and drives two small parts of
 * weapon objects. An item's trigger hands its object to the pick-up component on the body's root,
 * which refills a weapon already held at once or remembers an unheld one until F is pressed. The
 * weapon manager's list of held weapons decides between the two. Messages and their remaining
 * times sit in two parallel lists that must grow and shrink together.
 */
#include "player/hud/pickups.h"

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/type.h"
#include "player/tags.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr std::string_view kFullAmmo = "Full Ammo    ";

using GunType = WeaponScript::gunType;

bool holds(const WeaponManager& manager, const Ref<WeaponScript>& weapon) {
  return std::find(manager.allWeapons.begin(), manager.allWeapons.end(), weapon) != manager.allWeapons.end();
}

}  // namespace

void WeaponPickUp::describe(Type<WeaponPickUp>& type) {
  type.field("pickUpStyle", &WeaponPickUp::pickUpStyle)
      .field("pickAmmoMultiply", &WeaponPickUp::pickAmmoMultiply)
      .field("reserveAmmoLimit", &WeaponPickUp::reserveAmmoLimit)
      .field("throwForce", &WeaponPickUp::throwForce)
      .field("spawnObject", &WeaponPickUp::spawnObject)
      .field("weapManager", &WeaponPickUp::weapManager)
      .field("actionsToDisplay", &WeaponPickUp::actionsToDisplay)
      .field("messageTimeOut", &WeaponPickUp::messageTimeOut)
      .field("weapons", &WeaponPickUp::weapons)
      .state("actionsList", &WeaponPickUp::actionsList)
      .state("WeaponToPick", &WeaponPickUp::WeaponToPick)
      .state("text", &WeaponPickUp::text);
  type.method("AssignWeapon", &WeaponPickUp::AssignWeapon);
}

void WeaponPickUp::onFirstFrame() {
  // The loadout is read once, so the manager must have filled it by this component's first frame.
  if (weapManager) playerWeapons = weapManager->availableWeapons;
}

void WeaponPickUp::say(std::string message) {
  // Both lists get an entry, so that timer[i] belongs to actionsList[i]; onFrame erases by that
  // shared index.
  actionsList.push_back(std::move(message));
  timer.push_back(messageTimeOut);
}

void WeaponPickUp::AssignWeapon(Ref<SceneObject> weapon) {
  WeaponToPick = weapon;
  if (!weapon || !weapManager) return;
  // Cleared first, so that an item matching nothing in the loadout does not leave the previous
  // item's weapon ready for F.
  newWeapon = {};
  for (const auto& carried : playerWeapons) {
    if (carried && carried->weaponName == weapon->name()) newWeapon = carried;
  }
  if (const auto& held = weapManager->SelectedWeapon) {
    for (const Template& dropped : weapons) {
      if (dropped.name() == held->weaponName) weaponToThrow = dropped;
    }
  }
  // A loadout weapon that is not held yet stops here and waits for F in onFrame; only held ones go
  // on to the refill.
  if (!newWeapon || !holds(*weapManager, newWeapon)) return;
  WeaponScript& gun = *newWeapon;
  const auto refill = [&](int& reserve, int limit, int amount) {
    // The limit is tested before adding, so the last item may pass it: with a limit of 90, a
    // reserve of 80 takes 30 more and ends at 110. At 90 the item stays lying.
    if (reserve >= limit) return void(text = kFullAmmo);
    reserve += amount;
    destroy(weapon);
    say("Picked ammo for | " + gun.weaponName);
  };
  switch (gun.GunType) {
    case GunType::MACHINE_GUN:
      // This reserve counts bullets, so both figures are multiplied: a limit of 3 with 30 bullets
      // per clip means 90.
      return refill(gun.machineGun.clips, reserveAmmoLimit * gun.machineGun.bulletsPerClip,
                    gun.machineGun.bulletsPerClip * pickAmmoMultiply);
    // Shells are counted singly, so the limit and the amount apply as they are.
    case GunType::GRENADE_LAUNCHER: return refill(gun.grenadeLauncher.ammoCount, reserveAmmoLimit, pickAmmoMultiply);
    case GunType::SHOTGUN:
      return refill(gun.ShotGun.clips, reserveAmmoLimit * gun.ShotGun.bulletsPerClip,
                    gun.ShotGun.bulletsPerClip * pickAmmoMultiply);
    case GunType::KNIFE: return;
  }
}

void WeaponPickUp::onFrame() {
  // Leaving the item's trigger empties WeaponToPick, so F works only beside it. Once taken, the
  // weapon is held and a second press does nothing.
  if (WeaponToPick && weapManager && TouchInput::wasPressed(Key::F) && newWeapon && !holds(*weapManager, newWeapon)) {
    takeUp(pickUpStyle == PickUpStyle::Add);
  }
  for (float& left : timer) left -= frameTime();
  // Runs backwards, so an erased entry does not shift those still to be visited.
  for (size_t i = timer.size(); i-- > 0;) {
    if (timer[i] >= 0) continue;
    timer.erase(timer.begin() + static_cast<std::ptrdiff_t>(i));
    actionsList.erase(actionsList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // One oldest message goes per frame: 7 messages with room for 5 take two frames to trim.
  if (static_cast<int>(actionsList.size()) > actionsToDisplay) {
    actionsList.erase(actionsList.begin());
    timer.erase(timer.begin());
  }
}

void WeaponPickUp::takeUp(bool adds) {
  WeaponManager& manager = *weapManager;
  // Copied before the list changes, because replacing overwrites this slot and adding moves the
  // index, while the switch below still needs the old weapon.
  const auto held = manager.allWeapons.at(manager.index);
  if (adds) {
    manager.allWeapons.push_back(newWeapon);
    manager.index = static_cast<int>(manager.allWeapons.size()) - 1;
  } else {
    if (weaponToThrow && spawnObject) {
      const auto dropped = instantiate(weaponToThrow, spawnObject->position(), spawnObject->rotation());
      // AssignWeapon recognises an item by its object's name, so the dropped one must bear exactly
      // the weapon's name to be picked up again.
      dropped->setName(weaponToThrow.name());
      if (const auto body = dropped->get<RigidBody>()) body->addForce(-spawnObject->up() * throwForce);
    }
    manager.allWeapons.at(manager.index) = newWeapon;
  }
  start(manager.SwitchWeapons(held->object(), newWeapon->object()));
  destroy(WeaponToPick);
  say("Picked | " + newWeapon->weaponName);
}

void WeaponItem::onTriggerEnter(Collider& other) {
  SceneObject& root = other.object().root();
  if (root.tag() != kPlayerTag) return;
  if (const auto taker = root.get<WeaponPickUp>()) taker->AssignWeapon(object());
}

void WeaponItem::onTriggerExit(Collider& other) {
  const auto taker = other.object().root().get<WeaponPickUp>();
  // Where two items overlap, the second may already have taken over; leaving the first must not
  // clear it.
  if (taker && taker->WeaponToPick == &object()) taker->WeaponToPick = {};
}

void AmmoDeactivator::describe(Type<AmmoDeactivator>& type) {
  type.field("objectsToDeactivate", &AmmoDeactivator::objectsToDeactivate);
}

void AmmoDeactivator::onFirstFrame() { weapScript = get<WeaponScript>(); }

void AmmoDeactivator::onPhysicsStep() {
  if (!weapScript || weapScript->GunType != GunType::GRENADE_LAUNCHER) return;
  // Checked at every step, so the shell shows again after a refill.
  const bool loaded = weapScript->grenadeLauncher.ammoCount != 0;
  for (const auto& shown : objectsToDeactivate) {
    if (shown) shown->setActive(loaded);
  }
}

void Flashlight::describe(Type<Flashlight>& type) {
  type.field("turnOn", &Flashlight::turnOn)
      .field("flashLight", &Flashlight::flashLight)
      .field("OnOffAudio", &Flashlight::OnOffAudio);
}

void Flashlight::onFirstFrame() {
  if (flashLight) flashLight->setEnabled(turnOn);
}

void Flashlight::onFrame() {
  if (!TouchInput::wasPressed(Key::G)) return;
  turnOn = !turnOn;
  flashLightOnOff();
}

// Applies the flag without flipping it, so a caller must change turnOn first, as onFrame does.
void Flashlight::flashLightOnOff() {
  if (const auto source = get<AudioSource>()) source->play(OnOffAudio);
  if (flashLight) flashLight->setEnabled(turnOn);
}

}  // namespace kelvard
