/*
 * Runs the weapon buttons that edit the player's loadout, in the lobby, in rooms and in offline
 * games. A slot's id is an index into GameResources::GameWeapons; the first frame works out from
 * rank and stored unlocks whether it is open, and later frames only repaint that state. A tap goes
 * through Click to select or deselect, which change the shared Loadout list, the slot's IsSelected
 * flag and, in some cases, the stored preferences, so these have to be kept in step. Where the
 * match has money, the price is checked and paid before the loadout changes.
 */
#include "match/lobby/weapon_slot.h"

#include <fmt/format.h>

#include "ai/offline/single_player_game_manager.h"
#include "ai/shops/buy_stations.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/lobby/gun_workshop.h"
#include "platform/net/network_session.h"
#include "platform/scene/log.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "player/hud/ammo_display.h"
#include "player/weapons/weapon_manager.h"

namespace kelvard {
namespace {

// Both slot types use this key for the same weapon table. The entry holds the id itself while the
// weapon is chosen and -1 once it is not: id 5 is stored as 5 under "loadoutslot_5".
std::string slotKey(int id) { return fmt::format("loadoutslot_{}", id); }
// Unlocks are stored by name, not by id, so renaming a weapon loses the experience unlocks already
// made for it.
std::string unlockKey(const Weapon& weapon) { return "Exp" + weapon.Name; }

// Returns the shared list by reference, so edits take effect at once. ConnectMenu::instance and
// its Loadout must exist, which is why the slots switch themselves off on their first frame
// without a menu.
std::vector<Weapon>& loadout() { return *ConnectMenu::instance->Loadout; }

// This also holds in an offline game, which has no room either; code that means the real lobby has
// to add !offline().
bool inLobby() { return !network().inRoom(); }
bool offline() { return !network().inRoom() && SinglePlayerGameManager::Instance; }
std::string_view roomMode() {
  return network().inRoom() ? std::string_view(network().roomProperties().getString(room_keys::GameMode)) : "";
}
bool inRoomOf(std::string_view mode) { return network().inRoom() && roomMode() == mode; }
bool inMoneyRoom() { return network().inRoom() && isMoneyMode(roomMode()); }

/// The player's guns are made again from the loadout, and the display follows them.
void rebuildGuns() {
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (!display) return;
  if (display->weaponManager) display->weaponManager->ReInit();
  display->SetGuns();
}

/// A purchase, a refusal offline or a change of guns in a room ends the visit to the gun station.
void closeGunStation() {
  if (const Ref<MultiplayerBuyGunMenu> station = MultiplayerBuyGunMenu::Instance) station->HideMenu();
}

constexpr float kShopNotice = 1;  // seconds

bool hasEntry(int id) {
  return GameResources::instance && id >= 0 && id < static_cast<int>(GameResources::instance->GameWeapons.size());
}

/// Whether the match's money covers the weapon; it says so when not.
bool canAfford(const Weapon& entry, int price) {
  // Only checks and reports; the caller takes the money with payStation afterwards.
  if (stationMoney() >= price) return true;
  Feedback::ShowPopup(fmt::format("You need ${} to buy a {}", price, entry.Name), kShopNotice);
  return false;
}

/// A weapon bought in a match: the station's sound at the slot, a word, and the guns made again.
void announcePurchase(const Component& slot, const Weapon& entry, int price) {
  // Must run after the weapon is in the loadout, because rebuildGuns makes the guns from that
  // list. The sound needs both a station and the audio service, while the message and the rebuild
  // do not.
  const Ref<MultiplayerBuyGunMenu> station = MultiplayerBuyGunMenu::Instance;
  if (station && Audio::instance) Audio::instance->PlaySound(station->m_buySound, 1, slot.object().position());
  Feedback::ShowPopup(fmt::format("You brought a {} for ${}", entry.Name, price), kShopNotice);
  rebuildGuns();
}

// A slot without a LevelRequirement beside it needs level 0.
int requiredLevel(const Component& slot) {
  const Ref<LevelRequirement> requirement = slot.get<LevelRequirement>();
  return requirement ? requirement->Level : 0;
}

}  // namespace

void LevelRequirement::onWake() {
  // Any scene whose name contains "Sp", in exactly that case, drops the requirement. It is done on
  // waking so that the slots read the lowered level on their first frame.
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
  // Click is not registered here: taps reach it through onPointerClick.
  type.method("BuyWithExp", &WeaponSlot::BuyWithExp);
}

bool WeaponSlot::hasWeapon() const { return hasEntry(WeaponId); }

// The reference points into the shared table, so a change to IsUnlocked is seen by any other slot
// with the same id. at() throws on a bad id, hence the hasWeapon tests at the start of the frame
// and tap handlers.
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
  // Having the rank and having paid experience are separate conditions: the first sets IsUnlocked,
  // the second isBrought. A weapon may therefore be unlocked by rank and still show its buy
  // button.
  const bool unlockedWithExperience = unlockedByDefault || preferences().hasKey(unlockKey(entry));
  if (network().inRoom()) {
    // In a room the shared unlock flag is only raised here; a rank that is too low leaves it as it
    // was. WaveZombies counts the weapon as bought, so no experience is asked for there.
    if (enough) {
      entry.IsUnlocked = true;
      isBrought = unlockedWithExperience || inRoomOf(modes::WaveZombies);
    } else if (expBuyButton) {
      expBuyButton->setActive(false);
    }
    if (isBrought && !inRoomOf(modes::WaveZombies) && expBuyButton) expBuyButton->setActive(false);
  } else {
    entry.IsUnlocked = enough;
    // An offline game leaves isBrought and the buy button untouched. In the lobby the button shows
    // only for a weapon whose rank is reached but which is not yet bought.
    if (!offline() && enough) isBrought = unlockedWithExperience;
    if (!offline() && expBuyButton) expBuyButton->setActive(enough && !isBrought);
  }
  if (Ico) Ico->sprite = entry.Icon;
  IsSelected = std::ranges::any_of(loadout(), [&](const Weapon& held) { return held.Name == entry.Name; });
  if ((offline() || inMoneyRoom()) && weaponPriceText) weaponPriceText->setText(fmt::format("${}", weaponPrice));
}

// A missing sprite keeps the current picture, and the colour alone then tells the states apart.
void WeaponSlot::show(const Sprite& sprite, const ThemeColor& color) const {
  if (!selectedImg) return;
  if (sprite) selectedImg->sprite = sprite;
  selectedImg->color = color;
}

void WeaponSlot::onFrame() {
  if (!hasWeapon()) return;
  const bool unlocked = weapon().IsUnlocked;
  if (Lock) Lock->setActive(!unlocked);
  // The locked state overrides selection, and returning here keeps the lines below from showing
  // the price again.
  if (!unlocked) {
    show(locked, lockedColor);
    if (expBuyButton) expBuyButton->setActive(false);
    if (weaponPriceText && network().inRoom()) weaponPriceText->object().setActive(false);
    return;
  }
  show(IsSelected ? selected : unselected, IsSelected ? selectedColor : unselectedColor);
  if (weaponPriceText) weaponPriceText->object().setActive(!IsSelected);
  if (!expBuyButton) return;
  if (network().inRoom() && !inRoomOf(modes::WaveZombies)) expBuyButton->setActive(false);
  if (isBrought && inLobby() && !offline()) expBuyButton->setActive(false);
}

void WeaponSlot::Click(const PointerEvent&) {
  if (!hasWeapon()) return;
  const Weapon& entry = weapon();
  // The workshop shows the gun before any refusal, so a locked or unbought weapon can still be
  // looked at.
  for (const Ref<GunWorkshop>& workshop : findAll<GunWorkshop>()) workshop->ShowGun(entry.Name);
  // While the buy button is up, a tap goes no further than the preview, and BuyWithExp has to hide
  // the button first. Weapon id 2 can be neither taken nor removed by a tap.
  if ((expBuyButton && expBuyButton->activeSelf()) || WeaponId == 2) return;
  if (!entry.IsUnlocked) {
    Feedback::ShowPopup(fmt::format("Requirement Rank {}", entry.LevelRequired), 2);
    if (weaponPriceText) weaponPriceText->setText(fmt::format("Rank {}", entry.LevelRequired));
    return;
  }
  IsSelected ? deselect() : select();
}

void WeaponSlot::select() {
  const Weapon& entry = weapon();
  const bool pays = offline() || inMoneyRoom();
  if (pays && !canAfford(entry, weaponPrice)) {
    if (offline()) closeGunStation();
    return;
  }
  if (pays) payStation(weaponPrice);
  std::vector<Weapon>& held = loadout();
  const size_t cap = static_cast<size_t>(GameResources::instance->maxGuns) + 3;
  const size_t dropped = static_cast<size_t>(GameResources::instance->maxGuns) + 1;
  // With maxGuns = 2, cap is 5 and dropped is 3. Five held entries lose index 3, the last one
  // moves down into its place, and the new weapon goes to index 4. Repeated choices thus replace
  // the older of the last two, while indices 0 to 2 stay.
  if (held.size() >= cap && held[dropped].Name != entry.Name) {
    const std::string name = held[dropped].Name;
    // The slot that showed the dropped weapon must be unmarked as well, or it would still look
    // selected and its next tap would run deselect.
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
  held.push_back(entry);
  if (network().inRoom() || offline()) {
    // A gun taken in a match is the run's, not the stored loadout's.
    announcePurchase(*this, entry, weaponPrice);
    return closeGunStation();
  }
  logInfo("Saving weapon id {} on loadoutslot_{}", WeaponId, WeaponId);
  preferences().setInt(slotKey(WeaponId), WeaponId);
}

// Where this refuses, a weapon taken during the game cannot be handed back.
void WeaponSlot::deselect() {
  if (offline() || inRoomOf(modes::WaveZombies)) {
    Feedback::ShowPopup("You already have this weapon", kShopNotice);
    return;
  }
  const auto all = findAll<WeaponSlot>();
  // This slot is itself selected, so a count of 1 means it is the last one; it stays, so that the
  // selection is never emptied by a tap.
  if (std::ranges::count_if(all, [](const Ref<WeaponSlot>& slot) { return slot->IsSelected; }) == 1) return;
  IsSelected = false;
  logInfo("Clearing weapon id {} from loadoutslot_{}", WeaponId, WeaponId);
  preferences().setInt(slotKey(WeaponId), -1);
  // Matching by name removes every copy of the weapon from the list, and rebuildGuns must follow
  // to drop it from the player's hands.
  std::erase_if(loadout(), [&](const Weapon& held) { return held.Name == weapon().Name; });
  rebuildGuns();
  if (network().inRoom()) closeGunStation();
}

void WeaponSlot::BuyWithExp() {
  Account& account = Authentication::instance->MyAccount;
  const float cost = static_cast<float>(expCost);
  // With 60 XP and a cost of 100 the message asks for the missing 40, and nothing is spent.
  if (account.experience < cost) {
    Feedback::ShowPopup(fmt::format("You need {} XP!", cost - account.experience), 3);
    return;
  }
  AccountUtility::Spend(cost);
  Weapon& entry = weapon();
  // The stored key makes the unlock last, since onFirstFrame looks for it; the two flags below
  // open the slot at once without waiting for that.
  preferences().setInt(unlockKey(entry), 1);
  entry.IsUnlocked = true;
  isBrought = true;
  if (expBuyButton) expBuyButton->setActive(false);
  Feedback::ShowPopup(fmt::format("You have unlocked the {}!", entry.Name), 2);
}

void CharacterSlot::describe(Type<CharacterSlot>& type) {
  type.field("weaponPriceText", &CharacterSlot::weaponPriceText)
      .field("weaponPrice", &CharacterSlot::weaponPrice)
      .field("selected", &CharacterSlot::selected)
      .field("unselected", &CharacterSlot::unselected)
      .field("locked", &CharacterSlot::locked)
      .field("selectedColor", &CharacterSlot::selectedColor)
      .field("unselectedColor", &CharacterSlot::unselectedColor)
      .field("lockedColor", &CharacterSlot::lockedColor)
      .field("Ico", &CharacterSlot::Ico)
      .field("Lock", &CharacterSlot::Lock)
      .field("CharacterId", &CharacterSlot::CharacterId);
  type.state("IsSelected", &CharacterSlot::IsSelected);
}

bool CharacterSlot::hasWeapon() const { return hasEntry(CharacterId); }

// Characters are entries of the same weapon table, so an id here and an equal WeaponId mean the
// same weapon and the same stored key.
Weapon& CharacterSlot::weapon() const { return GameResources::instance->GameWeapons.at(CharacterId); }

void CharacterSlot::onFirstFrame() {
  if (!hasWeapon() || !ConnectMenu::instance) return object().setActive(false);
  Weapon& entry = weapon();
  entry.IsUnlocked = AccountUtility::IsEnoughLevel(Authentication::instance->MyAccount, requiredLevel(*this));
  // The lock object is set once, here; onFrame repaints only the image from the current unlock
  // flag.
  if (Lock) Lock->setActive(!entry.IsUnlocked);
  if (Ico) Ico->sprite = entry.Icon;
  IsSelected = std::ranges::any_of(loadout(), [&](const Weapon& held) { return held.Name == entry.Name; });
  if ((offline() || inRoomOf(modes::WaveZombies)) && weaponPriceText)
    weaponPriceText->setText(fmt::format("${}", weaponPrice));
}

void CharacterSlot::onFrame() {
  if (!hasWeapon()) return;
  const Ref<Image> image = get<Image>();
  if (!image) return;
  const bool unlocked = weapon().IsUnlocked;
  // Locked wins over selected, so a weapon that is in the loadout but above the player's rank
  // still shows as locked.
  const Sprite& sprite = !unlocked ? locked : IsSelected ? selected : unselected;
  if (sprite) image->sprite = sprite;
  image->color = !unlocked ? lockedColor : IsSelected ? selectedColor : unselectedColor;
}

void CharacterSlot::Click(const PointerEvent&) {
  if (!hasWeapon()) return;
  const Weapon& entry = weapon();
  if (!entry.IsUnlocked) {
    Feedback::ShowPopup(fmt::format("Requirement:\nRank {}", requiredLevel(*this)), kShopNotice);
    return;
  }
  IsSelected ? deselect() : select();
}

void CharacterSlot::deselect() {
  if (offline() || inRoomOf(modes::WaveZombies)) {
    Feedback::ShowPopup("You already have this weapon", kShopNotice);
    return;
  }
  const auto all = findAll<CharacterSlot>();
  if (std::ranges::count_if(all, [](const Ref<CharacterSlot>& slot) { return slot->IsSelected; }) == 1) return;
  IsSelected = false;
  preferences().setInt(slotKey(CharacterId), -1);
  std::erase_if(loadout(), [&](const Weapon& held) { return held.Name == weapon().Name; });
  // The guns are not rebuilt here, unlike in WeaponSlot, so the player is told to expect the
  // change at the next respawn.
  if (network().inRoom()) Feedback::ShowPopup("Your changes will take effect after you respawn.", kShopNotice);
}

void CharacterSlot::select() {
  const Weapon& entry = weapon();
  // The same test decides the price label and the refusal in deselect, so the three should change
  // together.
  const bool pays = offline() || inRoomOf(modes::WaveZombies);
  if (pays && !canAfford(entry, weaponPrice)) return;
  if (pays) payStation(weaponPrice);
  std::vector<Weapon>& held = loadout();
  const auto all = findAll<CharacterSlot>();
  constexpr size_t kKept = 4;
  // A full list of four gives up its last entry: A, B, C, D with E chosen becomes A, B, C, E. The
  // character slots are unmarked and their keys cleared first, which is why this slot's own mark
  // and key are written further down.
  if (held.size() == kKept && held[kKept - 1].Name != entry.Name) {
    for (const Ref<CharacterSlot>& slot : all) {
      slot->IsSelected = false;
      preferences().setInt(slotKey(slot->CharacterId), -1);
    }
    held.erase(held.begin() + kKept - 1);
  }
  IsSelected = true;
  if (scenes().current() == scene_names::Lobby) {
    // In the lobby the slot's weapon is the whole loadout; the match completes it with the knife and grenade.
    for (const Ref<CharacterSlot>& slot : all) slot->IsSelected = slot.get() == this;
    // entry refers to the weapon table and not to this list, so it stays valid while the list is
    // replaced.
    held.assign(1, entry);
    return;
  }
  held.push_back(entry);
  if (network().inRoom() && !inRoomOf(modes::WaveZombies)) {
    Feedback::ShowPopup("Your changes will take effect after you respawn.", kShopNotice);
    preferences().setInt(slotKey(CharacterId), CharacterId);
    return;
  }
  // Reached in WaveZombies, offline, or outside a room in a scene other than the lobby; a sale is
  // announced only if money was paid.
  if (pays) announcePurchase(*this, entry, weaponPrice);
}

}  // namespace kelvard
