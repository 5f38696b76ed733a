/*
 * Passes a button's throw on to the selected weapon and shows on the button how many hand grenades
 * are left. Both reach the local player's weapons through AmmoDisplay::instance, so without a
 * display or its manager the throw does nothing and the count goes blank.
 */
#include "player/hud/grenade_button.h"

#include <string>

#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/hud/ammo_display.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr size_t kGrenadeSlot = 1;

/// The local player's hand grenade, if the player has one.
Ref<WeaponScript> localGrenade() {
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const Ref<WeaponManager> weapons = display ? display->weaponManager : Ref<WeaponManager>();
  if (!weapons || weapons->allWeapons.size() <= kGrenadeSlot) return {};
  const Ref<WeaponScript>& grenade = weapons->allWeapons[kGrenadeSlot];
  // The slot may hold another weapon, so its name is checked before its count is trusted.
  return grenade && grenade->weaponName == WeaponScript::kHandGrenade ? grenade : Ref<WeaponScript>();
}

}  // namespace

void CrossplatformNadeButtons::describe(Type<CrossplatformNadeButtons>& type) {
  type.method("Throw", &CrossplatformNadeButtons::Throw);
}

void CrossplatformNadeButtons::Throw() {
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const Ref<WeaponManager> weapons = display ? display->weaponManager : Ref<WeaponManager>();
  // Raises the flag on the weapon in hand, not on the grenade in its slot, and does not look at
  // the count.
  if (weapons && weapons->SelectedWeapon) weapons->SelectedWeapon->fireNade = true;
}

void CrossplatformNadeButtons::onFrame() {
  const Ref<Text> count = inChildren<Text>();
  if (!count) return;
  const Ref<WeaponScript> grenade = localGrenade();
  const std::string shown = grenade ? std::to_string(grenade->grenadeLauncher.ammoCount) : std::string();
  // Written on a change alone. A count of 0 shows "0" and keeps the badge.
  if (count->text() != shown) count->setPlainText(shown);
  // Without a grenade to count, as while the player lies dead, the badge would be an empty dot.
  if (const Ref<Image> badge = count->get<Image>(); badge && badge->isEnabled() == shown.empty()) {
    badge->setEnabled(!shown.empty());
  }
}

}  // namespace kelvard
