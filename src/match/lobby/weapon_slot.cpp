#include "match/lobby/weapon_slot.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/feedback.h"
#include "match/connect/connect_menu.h"
#include "match/lobby/gun_workshop.h"
#include "platform/net/network_session.h"
#include "platform/scene/log.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

std::string slotKey(int id) { return fmt::format("loadoutslot_{}", id); }
std::string unlockKey(const Weapon& weapon) { return "Exp" + weapon.Name; }

std::vector<Weapon>& loadout() { return *ConnectMenu::instance->Loadout; }

bool inLobby() { return !network().inRoom(); }

int requiredLevel(const Component& slot) {
  const Ref<LevelRequirement> requirement = slot.get<LevelRequirement>();
  return requirement ? requirement->Level : 0;
}

}  // namespace

void LevelRequirement::onWake() {
  if (scenes().current().find("Sp") != std::string::npos) Level = 0;
}

void WeaponSlot::describe(Type<WeaponSlot>& type) {
  type.field("unlockedByDefault", &WeaponSlot::unlockedByDefault)
      .field("expBuyButton", &WeaponSlot::expBuyButton)
      .field("expCost", &WeaponSlot::expCost)
      .field("priceExp", &WeaponSlot::priceExp)
      .field("weaponPriceText", &WeaponSlot::weaponPriceText)
      .field("weaponPrice", &WeaponSlot::weaponPrice)
      .field("selected", &WeaponSlot::selected)
      .field("unselected", &WeaponSlot::unselected)
      .field("locked", &WeaponSlot::locked)
      .field("selectedColor", &WeaponSlot::selectedColor)
      .field("unselectedColor", &WeaponSlot::unselectedColor)
      .field("lockedColor", &WeaponSlot::lockedColor)
      .field("Ico", &WeaponSlot::Ico)
      .field("selectedImg", &WeaponSlot::selectedImg)
      .field("Lock", &WeaponSlot::Lock)
      .field("WeaponId", &WeaponSlot::WeaponId);
  type.state("IsSelected", &WeaponSlot::IsSelected).state("isBrought", &WeaponSlot::isBrought);
  type.method("BuyWithExp", &WeaponSlot::BuyWithExp);
}

bool WeaponSlot::hasWeapon() const {
  return GameResources::instance && WeaponId >= 0 &&
         WeaponId < static_cast<int>(GameResources::instance->GameWeapons.size());
}

Weapon& WeaponSlot::weapon() const { return GameResources::instance->GameWeapons.at(WeaponId); }

void WeaponSlot::onWake() {
  if (!selectedImg) selectedImg = get<Image>();
  if (priceExp) priceExp->setText(fmt::format("Price {} XP", expCost));
}

void WeaponSlot::onFirstFrame() {
  if (!hasWeapon() || !ConnectMenu::instance) return object().setActive(false);
  Weapon& entry = weapon();
  entry.LevelRequired = requiredLevel(*this);
  const bool enough = AccountUtility::IsEnoughLevel(Authentication::instance->MyAccount, entry.LevelRequired);
  entry.IsUnlocked = enough;
  isBrought = enough && (unlockedByDefault || preferences().hasKey(unlockKey(entry)));
  if (expBuyButton) expBuyButton->setActive(enough && !isBrought);
  if (Ico) Ico->sprite = entry.Icon;
  IsSelected = std::ranges::any_of(loadout(), [&](const Weapon& held) { return held.Name == entry.Name; });
}

void WeaponSlot::show(const Sprite& sprite, const ThemeColor& color) const {
  if (!selectedImg) return;
  if (sprite) selectedImg->sprite = sprite;
  selectedImg->color = color;
}

void WeaponSlot::onFrame() {
  if (!hasWeapon()) return;
  const bool unlocked = weapon().IsUnlocked;
  if (Lock) Lock->setActive(!unlocked);
  if (!unlocked) {
    show(locked, lockedColor);
    if (expBuyButton) expBuyButton->setActive(false);
    return;
  }
  show(IsSelected ? selected : unselected, IsSelected ? selectedColor : unselectedColor);
  if (weaponPriceText) weaponPriceText->object().setActive(!IsSelected);
  if (expBuyButton && isBrought && inLobby()) expBuyButton->setActive(false);
}

void WeaponSlot::Click(const PointerEvent&) {
  if (!hasWeapon()) return;
  const Weapon& entry = weapon();
  for (const Ref<GunWorkshop>& workshop : findAll<GunWorkshop>()) workshop->ShowGun(entry.Name);
  if ((expBuyButton && expBuyButton->activeSelf()) || WeaponId == 2) return;
  if (!entry.IsUnlocked) {
    Feedback::ShowPopup(fmt::format("Requirement Rank {}", entry.LevelRequired), 2);
    if (weaponPriceText) weaponPriceText->setText(fmt::format("Rank {}", entry.LevelRequired));
    return;
  }
  IsSelected ? deselect() : select();
}

void WeaponSlot::select() {
  std::vector<Weapon>& held = loadout();
  const size_t cap = static_cast<size_t>(GameResources::instance->maxGuns) + 3;
  const size_t dropped = static_cast<size_t>(GameResources::instance->maxGuns) + 1;
  if (held.size() >= cap && held[dropped].Name != weapon().Name) {
    const std::string name = held[dropped].Name;
    for (const Ref<WeaponSlot>& other : findAll<WeaponSlot>()) {
      if (other->hasWeapon() && other->weapon().Name == name) {
        other->IsSelected = false;
        preferences().setInt(slotKey(other->WeaponId), -1);
        break;
      }
    }
    held.erase(held.begin() + static_cast<std::ptrdiff_t>(dropped));
  }
  IsSelected = true;
  held.push_back(weapon());
  if (inLobby()) {
    logInfo("Saving weapon id {} on loadoutslot_{}", WeaponId, WeaponId);
    preferences().setInt(slotKey(WeaponId), WeaponId);
  }
}

void WeaponSlot::deselect() {
  const auto all = findAll<WeaponSlot>();
  if (std::ranges::count_if(all, [](const Ref<WeaponSlot>& slot) { return slot->IsSelected; }) == 1) return;
  IsSelected = false;
  logInfo("Clearing weapon id {} from loadoutslot_{}", WeaponId, WeaponId);
  preferences().setInt(slotKey(WeaponId), -1);
  std::erase_if(loadout(), [&](const Weapon& held) { return held.Name == weapon().Name; });
}

void WeaponSlot::BuyWithExp() {
  Account& account = Authentication::instance->MyAccount;
  const float cost = static_cast<float>(expCost);
  if (account.experience < cost) {
    Feedback::ShowPopup(fmt::format("You need {} XP!", cost - account.experience), 3);
    return;
  }
  AccountUtility::Spend(cost);
  Weapon& entry = weapon();
  preferences().setInt(unlockKey(entry), 1);
  entry.IsUnlocked = true;
  isBrought = true;
  if (expBuyButton) expBuyButton->setActive(false);
  Feedback::ShowPopup(fmt::format("You have unlocked the {}!", entry.Name), 2);
}

}  // namespace kelvard
