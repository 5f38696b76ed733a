/*
 * Sells health, ammunition and grenades from one panel and opens another for guns. Looking at a
 * tagged part yields an offer; running it stands the player still and shows the panel, which
 * blocks firing and frees the cursor until `HideMenu` ends both. A purchase checks the money
 * first, then whether there is anything to fill, and only then fills it and takes the price. The
 * money is the offline match manager's when there is one, otherwise the in-match interface's.
 */
#include "ai/shops/buy_stations.h"

#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "core/services/feedback.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/scene/type.h"
#include "player/body/player_damage.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/hud/ammo_display.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr float kRefusal = 3;  // seconds a refusal shows
constexpr float kBought = 2;
constexpr int kFullHealth = 100;
constexpr size_t kGrenadeSlot = 1;

Ref<WeaponManager> localWeapons() {
  // The scene is searched only when the display has no manager to give.
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (display && display->weaponManager) return display->weaponManager;
  return findFirst<WeaponManager>();
}

// Acts on the weapon selected at the moment of the call, so a release reaches the held weapon only
// if the selection has not changed in between.
void holdFire(bool held) {
  const Ref<WeaponManager> weapons = localWeapons();
  if (!weapons || !weapons->SelectedWeapon) return;
  if (held) {
    weapons->SelectedWeapon->canFire = false;
  } else {
    weapons->SelectedWeapon->ResumeFire();
  }
}

void lockCursor(bool locked) {
  const Ref<GameResources> resources = GameResources::instance;
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  // Once the offline match is over a request to lock is dropped, so closing a panel leaves the
  // cursor as it is. Freeing it is not affected.
  if (locked && driver && driver->gameOver) return;
  if (resources) resources->setCursorLocked(locked);
}

// Clips and loaded rounds must both equal their defaults exactly. With defaults of 5 clips and 30
// rounds, 5 and 29 is not full, and neither is 6 and 30.
bool full(const WeaponScript& weapon) {
  switch (weapon.GunType) {
    case WeaponScript::gunType::MACHINE_GUN:
      return weapon.machineGun.clips == weapon.machineGun.machineGunDefaultClips &&
             weapon.machineGun.bulletsLeft == weapon.machineGun.bulletsPerClip;
    case WeaponScript::gunType::SHOTGUN:
      return weapon.ShotGun.clips == weapon.defaultShotgunClips &&
             weapon.ShotGun.bulletsLeft == weapon.ShotGun.bulletsPerClip;
    case WeaponScript::gunType::GRENADE_LAUNCHER:
      // Of the launchers only the hand grenade is judged by its count. Any other counts as full
      // and so cannot by itself make a refill purchasable.
      return weapon.weaponName != WeaponScript::kHandGrenade ||
             weapon.grenadeLauncher.ammoCount == weapon.grenadeLauncherDefaultAmmo;
    case WeaponScript::gunType::KNIFE: return true;
  }
  return true;
}

void playBought(const Asset<AudioClip>& sound, Vec3 at) {
  if (Audio::instance) Audio::instance->PlaySound(sound, 1, at);
}

std::string dollars(int price) { return "$" + std::to_string(price); }

}  // namespace

// Outside a room the stations charge. In a room without a director the answer is false, which
// means free.
bool stationsCharge() {
  if (!network().inRoom()) return true;
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  return director && (director->gameMode == "WaveZombies" || director->gameMode == "ClearArea");
}

// The offline manager wins even when an interface exists too. With neither the balance is 0, and
// only what costs nothing can be bought.
int stationMoney() {
  if (const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance) return driver->upgradePoints();
  const Ref<IngameInterface> screens = IngameInterface::instance;
  return screens ? screens->upgradePoints() : 0;
}

// Chooses the purse in the same order as `stationMoney`, so the price comes off the balance that
// was checked. Nothing is compared here: a caller that skips the check can drive the balance below
// zero.
void payStation(int price) {
  if (const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance) {
    driver->setUpgradePoints(driver->upgradePoints() - price);
    return;
  }
  if (const Ref<IngameInterface> screens = IngameInterface::instance)
    screens->setUpgradePoints(screens->upgradePoints() - price);
}

void MultiplayerBuyAmmoAndHp::describe(Type<MultiplayerBuyAmmoAndHp>& type) {
  type.field("buyMenu", &MultiplayerBuyAmmoAndHp::buyMenu)
      .field("ammoPriceText", &MultiplayerBuyAmmoAndHp::ammoPriceText)
      .field("healthPriceText", &MultiplayerBuyAmmoAndHp::healthPriceText)
      .field("nadesPriceText", &MultiplayerBuyAmmoAndHp::nadesPriceText)
      .field("m_costOfHp", &MultiplayerBuyAmmoAndHp::m_costOfHp)
      .field("m_costOfAmmo", &MultiplayerBuyAmmoAndHp::m_costOfAmmo)
      .field("m_costOfNades", &MultiplayerBuyAmmoAndHp::m_costOfNades)
      .field("m_buySound", &MultiplayerBuyAmmoAndHp::m_buySound)
      .field("maxNades", &MultiplayerBuyAmmoAndHp::maxNades);
  type.method("ShowMenu", &MultiplayerBuyAmmoAndHp::ShowMenu)
      .method("HideMenu", &MultiplayerBuyAmmoAndHp::HideMenu)
      .method("BuyHp", &MultiplayerBuyAmmoAndHp::BuyHp)
      .method("BuyAmmo", &MultiplayerBuyAmmoAndHp::BuyAmmo)
      .method("BuyNades", &MultiplayerBuyAmmoAndHp::BuyNades);
}

void MultiplayerBuyAmmoAndHp::onFirstFrame() {
  // Has to come before the labels are filled, so that a free room shows "$0" on all three. The
  // mode is read this once; a later change of mode does not alter the prices.
  if (!stationsCharge()) m_costOfHp = m_costOfAmmo = m_costOfNades = 0;
  if (ammoPriceText) ammoPriceText->setPlainText(dollars(m_costOfAmmo));
  if (healthPriceText) healthPriceText->setPlainText(dollars(m_costOfHp));
  if (nadesPriceText) nadesPriceText->setPlainText(dollars(m_costOfNades));
  // While the panel is active `stationOffer` gives no offer, so it must be hidden before the
  // station can be used.
  if (buyMenu) buyMenu->setActive(false);
}

void MultiplayerBuyAmmoAndHp::onFrame() {
  if (buyMenu && buyMenu->isActive() && TouchInput::wasPressed(Key::Tab)) HideMenu();
}

void MultiplayerBuyAmmoAndHp::ShowMenu() {
  if (buyMenu) buyMenu->setActive(true);
  holdFire(true);
  lockCursor(false);
}

void MultiplayerBuyAmmoAndHp::HideMenu() {
  // The purchases leave through this method because hiding the panel alone would keep the selected
  // weapon's `canFire` false.
  holdFire(false);
  if (buyMenu) buyMenu->setActive(false);
  lockCursor(true);
}

void MultiplayerBuyAmmoAndHp::BuyHp() {
  // Spending the last of the money is allowed: at a price of 300, a balance of 300 passes and 299
  // is refused.
  if (stationMoney() - m_costOfHp < 0) {
    Feedback::ShowPopup("You need " + dollars(m_costOfHp) + " to buy full hp.", kRefusal);
    return HideMenu();
  }
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  // Either source may have no body. Both healths are then empty, `hurt` is false, and the player
  // is turned away without paying.
  const Ref<SceneObject> body =
      driver ? driver->Player
             : (RoomMultiplayerMenu::instance ? RoomMultiplayerMenu::instance->Player : Ref<SceneObject>());
  const Ref<SinglePlayerDamage> offline = body ? body->get<SinglePlayerDamage>() : Ref<SinglePlayerDamage>();
  const Ref<PlayerDamage> room = body ? body->get<PlayerDamage>() : Ref<PlayerDamage>();
  // The offline health decides when the body carries both. Any value other than 100 counts as
  // hurt, not only a lower one.
  const bool hurt = offline ? offline->hp != kFullHealth : room && room->currentHp != kFullHealth;
  if (!hurt) {
    Feedback::ShowPopup("You already have full hp", kBought);
    return HideMenu();
  }
  Feedback::ShowPopup("You have brought full hp for " + dollars(m_costOfHp), kBought);
  if (offline) offline->hp = kFullHealth;
  // Every client's copy of the body is healed, not only this one's.
  if (room) room->view().call("Heal", RemoteCallTarget::All);
  payStation(m_costOfHp);
  playBought(m_buySound, object().position());
  HideMenu();
}

void MultiplayerBuyAmmoAndHp::BuyAmmo() {
  if (stationMoney() - m_costOfAmmo < 0) {
    Feedback::ShowPopup("You need " + dollars(m_costOfAmmo) + " to buy full ammo.", kRefusal);
    return HideMenu();
  }
  const Ref<WeaponManager> weapons = localWeapons();
  // Empty slots count as full, and so does a missing manager, so `weapons` is never null past the
  // refusal below.
  const bool allFull = !weapons || std::ranges::all_of(weapons->allWeapons, [](const Ref<WeaponScript>& weapon) {
    return !weapon || full(*weapon);
  });
  if (allFull) {
    Feedback::ShowPopup("Ammo full!", kBought);
    // With an offline match manager the panel stays for another choice; without one it closes.
    if (!SinglePlayerGameManager::Instance) HideMenu();
    return;
  }
  playBought(m_buySound, object().position());
  Feedback::ShowPopup("You have brought full ammo for " + dollars(m_costOfAmmo), kBought);
  // One flat price covers every weapon, whether a single round is missing or all of them.
  for (const Ref<WeaponScript>& weapon : weapons->allWeapons) {
    if (weapon) weapon->RefillAmmo();
  }
  payStation(m_costOfAmmo);
  HideMenu();
}

void MultiplayerBuyAmmoAndHp::BuyNades() {
  const std::string count = std::to_string(maxNades);
  if (stationMoney() - m_costOfNades < 0) {
    Feedback::ShowPopup("You need " + dollars(m_costOfNades) + " to buy " + count + " nades.", kRefusal);
    // Outside a room the panel stays open, so the player can pick something cheaper. The refusals
    // for health and ammunition close it in both cases.
    if (network().inRoom()) HideMenu();
    return;
  }
  const Ref<WeaponManager> weapons = localWeapons();
  // Grenades are expected in the second slot, so a list of fewer than two weapons has none. A
  // missing grenade closes the panel without a charge.
  const Ref<WeaponScript> grenade =
      weapons && weapons->allWeapons.size() > kGrenadeSlot ? weapons->allWeapons[kGrenadeSlot] : Ref<WeaponScript>();
  if (!grenade) return HideMenu();
  // The count alone does not refuse a sale: 6 of 6 is still sold while `firedNadeOnce` is false. A
  // purchase sets the flag, so another one is refused as long as the count stays at 6.
  if (grenade->grenadeLauncher.ammoCount == maxNades && grenade->firedNadeOnce) {
    Feedback::ShowPopup("You already have " + count + " nades!", kBought);
    if (network().inRoom()) HideMenu();
    return;
  }
  playBought(m_buySound, object().position());
  Feedback::ShowPopup("You brought " + count + " nades for " + dollars(m_costOfNades), kBought);
  // The count is set, not added to: a player with 4 left ends with 6, not 10.
  grenade->grenadeLauncher.ammoCount = maxNades;
  grenade->firedNadeOnce = true;
  payStation(m_costOfNades);
  HideMenu();
}

void MultiplayerBuyGunMenu::describe(Type<MultiplayerBuyGunMenu>& type) {
  type.field("buyMenu", &MultiplayerBuyGunMenu::buyMenu).field("m_buySound", &MultiplayerBuyGunMenu::m_buySound);
  type.method("ShowMenu", &MultiplayerBuyGunMenu::ShowMenu).method("HideMenu", &MultiplayerBuyGunMenu::HideMenu);
}

void MultiplayerBuyGunMenu::onFrame() {
  if (buyMenu && buyMenu->isActive() && TouchInput::wasPressed(Key::Tab)) HideMenu();
}

void MultiplayerBuyGunMenu::ShowMenu() {
  holdFire(true);
  if (buyMenu) buyMenu->setActive(true);
  lockCursor(false);
}

void MultiplayerBuyGunMenu::HideMenu() {
  holdFire(false);
  if (buyMenu) buyMenu->setActive(false);
  // Unlike the health station's panel, closing this one also returns time to normal speed and
  // clears the director's pause, whoever set them.
  setTimeScale(1);
  lockCursor(true);
  if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) director->isPaused = false;
}

void SingleplayerBuyAmmo::describe(Type<SingleplayerBuyAmmo>& type) {
  type.method("BuyAmmo", &SingleplayerBuyAmmo::BuyAmmo);
}

void SingleplayerBuyAmmo::BuyAmmo(Ref<SceneObject> player) {
  // Searches below the given object, switched-off children included. Without a player or a manager
  // nothing happens; no money is taken and no check is made whether anything is missing.
  const Ref<WeaponManager> weapons = player ? player->inChildren<WeaponManager>(Inactive::Include) : nullptr;
  if (!weapons) return;
  for (const Ref<WeaponScript>& weapon : weapons->allWeapons) {
    if (weapon) weapon->RefillAmmo();
  }
}

void SingleplayerBuyHpObject::describe(Type<SingleplayerBuyHpObject>& type) {
  type.method("BuyHp", &SingleplayerBuyHpObject::BuyHp);
}

void SingleplayerBuyHpObject::BuyHp(Ref<SceneObject> player) {
  // Vehicles carry an offline health of their own, which full health would cut down to a player's.
  if (!player || !player->root().get<FPScontroller>()) return;
  // The controller and the health are both sought on the root, so a scene may hand over any part
  // of the player.
  if (const Ref<SinglePlayerDamage> health = player->root().get<SinglePlayerDamage>()) health->hp = kFullHealth;
}

void SingleplayerBuyWeapon::describe(Type<SingleplayerBuyWeapon>& type) {
  type.method("BuyWeapon", &SingleplayerBuyWeapon::BuyWeapon);
}

void SingleplayerBuyWeapon::BuyWeapon(int) {}

namespace {

// `Station` needs a `buyMenu` and a `ShowMenu`. The part looked at may lie anywhere below the
// station, since the search goes up through its parents.
template <class Station>
std::optional<StationOffer> offerOf(SceneObject& looked, const char* prompt) {
  const Ref<Station> station = looked.inParents<Station>();
  if (!station || !station->buyMenu || station->buyMenu->isActive()) return std::nullopt;
  // The closure can run well after the look, so it tests the station again. The prompt is kept as
  // a bare pointer and has to outlive the offer, as a string literal does.
  return StationOffer{prompt, [station] {
                        if (const Ref<FPSinput> input = FPSinput::instance) input->standStill();
                        if (station) station->ShowMenu();
                      }};
}

}  // namespace

std::optional<StationOffer> stationOffer(SceneObject& looked) {
  // The tag decides which kind of station is sought; a tagged part with no such station above it
  // gives no offer.
  if (looked.tag() == kHealthAndAmmoStationTag)
    return offerOf<MultiplayerBuyAmmoAndHp>(looked, "Press E to buy HP and ammo");
  if (looked.tag() == kGunStationTag) return offerOf<MultiplayerBuyGunMenu>(looked, "Press E to buy a weapon");
  return std::nullopt;
}

}  // namespace kelvard
