/*
 * Runs the vehicle shops: a row buys its vehicle once with experience, then has it delivered to a
 * free spot as often as wanted. Deliver checks rank and ownership and hands the row to the shop
 * nearest the player, which looks for a free spot and makes the vehicle there. The two methods
 * named BuyVehicle differ: the row's takes the payment, the shop's places the vehicle. Ownership
 * is kept in the preference store under a key built as the row wakes, while the shared list
 * `delivered` holds the player to one standing vehicle of each kind across all shops.
 */
#include "vehicles/network/vehicle_shop.h"

#include <algorithm>

#include <cmath>

#include "ai/menus/singleplayer_screens.h"
#include "ai/offline/single_player_game_manager.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "core/services/feedback.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/physics/physics.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/text.h"
#include "player/body/player_network_controller.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {
namespace {

// Points into the Authentication component itself, so it must not be kept beyond that component's
// life; null when there is none.
const Account* account() {
  const Ref<Authentication>& authentication = Authentication::instance.get();
  return authentication ? &authentication->MyAccount : nullptr;
}

/// A player who has only played offline has no account made yet, and plays at the first rank.
bool rankReaches(int level) {
  // A level of 0 counts as 1, so a row that asks for rank 1 opens and one that asks for 2 does
  // not. Without an account no rank is reached.
  const Account* player = account();
  return player && std::max(player->level, 1) >= level;
}

/// Where the player stands: the networked body in a room, the offline player's view otherwise.
Vec3 playerPosition() {
  if (const Ref<PlayerNetworkController> body = PlayerNetworkController::myPlayer) return body->object().position();
  if (const Ref<SingleplayerInteractor> offline = SingleplayerInteractor::Instance) return offline->object().position();
  // With neither body present, distances are measured from the zero vector.
  return {};
}

/// The shop nearest to the local player: the first found wins a tie.
Ref<BuyVehicleMenu> nearestShop() {
  const Vec3 here = playerPosition();
  Ref<BuyVehicleMenu> nearest;
  float best = kInfinity;
  searchComponents<BuyVehicleMenu>([&](BuyVehicleMenu& shop) {
    const float distance = length(shop.object().position() - here);
    if (distance < best) {
      best = distance;
      nearest = &shop;
    }
    // Returning false keeps the search going, since a later shop may be nearer.
    return false;
  });
  return nearest;
}

/// The kind that a vehicle template makes, by its name; its template's name for a vehicle without one.
std::string kindOf(const Template& vehicle) {
  const SceneObject& made = vehicle.prototype();
  // The prototype is read, so the kind is known before any vehicle is made. An empty name falls
  // through to the next choice.
  if (const Ref<VehicleBehaviour> car = made.get<VehicleBehaviour>(); car && !car->kind.name.empty()) {
    return car->kind.name;
  }
  if (const Ref<HelicopterBehaviour> helicopter = made.get<HelicopterBehaviour>();
      helicopter && !helicopter->kind.name.empty()) {
    return helicopter->kind.name;
  }
  return vehicle.name();
}

}  // namespace

void BuyVehicleMenu::describe(Type<BuyVehicleMenu>& type) {
  type.field("buyMenu", &BuyVehicleMenu::buyMenu)
      .field("m_buySound", &BuyVehicleMenu::m_buySound)
      .field("SpawnPoints", &BuyVehicleMenu::SpawnPoints);
  type.method("ShowMenu", &BuyVehicleMenu::ShowMenu).method("HideMenu", &BuyVehicleMenu::HideMenu);
}

bool BuyVehicleMenu::anyShown() {
  bool shown = false;
  // The assignment is also the return value: the first open shop ends the search, before a closed
  // one could overwrite the answer.
  searchComponents<BuyVehicleMenu>([&](const BuyVehicleMenu& shop) { return shown = shop.isShown(); });
  return shown;
}

bool BuyVehicleMenu::HideShown() {
  std::vector<Ref<BuyVehicleMenu>> shops = findAll<BuyVehicleMenu>();
  // Closed shops are dropped first, because HideMenu also resumes fire and lifts the pause, which
  // must not happen when nothing was open.
  std::erase_if(shops, [](const Ref<BuyVehicleMenu>& shop) { return !shop->isShown(); });
  for (const Ref<BuyVehicleMenu>& shop : shops) shop->HideMenu();
  return !shops.empty();
}

void BuyVehicleMenu::afterFrame() {
  if (network().inRoom() || !isShown() || !TouchInput::wasPressed(Key::Tab)) return;
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  // Once the offline game is over, Tab leaves the panel as it is; without a game manager it still
  // closes.
  if (!driver || !driver->gameOver) HideMenu();
}

void BuyVehicleMenu::ShowMenu() {
  if (buyMenu) buyMenu->setActive(true);
  // Offline the match stands still while the panel is open, so its rows are brought up to date here.
  if (buyMenu) {
    for (const Ref<BuyVehicleButton>& row : buyMenu->allInChildren<BuyVehicleButton>()) row->refresh();
  }
  if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(false);
}

void BuyVehicleMenu::HideMenu() {
  if (Ref<WeaponManager> weapons = WeaponManager::i; weapons && weapons->SelectedWeapon) {
    weapons->SelectedWeapon->ResumeFire();
  }
  if (buyMenu) buyMenu->setActive(false);
  // Closing the panel also gives movement back and clears the director's pause flag, so every way
  // of closing a shop should pass through here.
  if (Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) {
    director->UnlockMovementResumeGame();
    director->isPaused = false;
  }
}

bool BuyVehicleMenu::isTaken(const SceneObject& spot) const {
  QueryFilter solid;
  solid.triggers = false;
  // The sphere is centred a metre above the spot and reaches 3 metres. A collider may sit on a
  // child part, so the components are looked for on its root.
  for (const Ref<Collider>& near : physics().overlapSphere(spot.position() + kUp * 1.0f, 3)) {
    const SceneObject& root = near->object().root();
    if (root.get<PlayerNetworkController>() || root.get<VehicleBehaviour>() || root.get<HelicopterBehaviour>()) {
      return true;
    }
  }
  return false;
}

void BuyVehicleMenu::BuyVehicle(BuyVehicleButton& button) {
  const std::string kind = kindOf(button.vehicleTemplate);
  auto& standing = *delivered;
  // Entries whose vehicle is gone are cleared out before the check below; otherwise a destroyed
  // vehicle would block its kind for good. Rows whose templates share a kind name count as the
  // same vehicle.
  std::erase_if(standing, [](const auto& entry) { return !entry.second; });
  if (std::any_of(standing.begin(), standing.end(), [&](const auto& entry) { return entry.first == kind; })) {
    Feedback::ShowPopup("Your other Vehicle is still active!", 1);
    return;
  }
  for (const Ref<SceneObject>& spot : SpawnPoints) {
    if (!spot || isTaken(*spot)) continue;
    // In a room the vehicle has to be made through the network session, so that the other players
    // get it too.
    const Ref<SceneObject> made =
        network().inRoom() ? network().instantiate(button.vehicleTemplate, spot->position(), spot->rotation())
                           : instantiate(button.vehicleTemplate, spot->position(), spot->rotation());
    // Only a vehicle that was really made is recorded, so a failed one does not use up its kind.
    if (made) standing.emplace_back(kind, made);
    Feedback::ShowPopup("You Can Drive " + button.vehicleTemplate.name(), 2);
    if (Ref<Audio> audio = Audio::instance; audio && m_buySound) audio->PlaySound(m_buySound, 1, object().position());
    HideMenu();
    return;
  }
  Feedback::ShowPopup("You Can´t Use More Vehicle", 2);
}

void BuyVehicleButton::describe(Type<BuyVehicleButton>& type) {
  // The ownership key is not among the fields, because onWake derives it from vehicleID.
  type.field("vehicleTemplate", &BuyVehicleButton::vehicleTemplate)
      .field("lockObj", &BuyVehicleButton::lockObj)
      .field("buyButton", &BuyVehicleButton::buyButton)
      .field("requiredLevel", &BuyVehicleButton::requiredLevel)
      .field("vehiclePrice", &BuyVehicleButton::vehiclePrice)
      .field("vehicleID", &BuyVehicleButton::vehicleID)
      .field("vehicleOwned", &BuyVehicleButton::vehicleOwned);
  type.method("BuyVehicle", &BuyVehicleButton::BuyVehicle).method("Deliver", &BuyVehicleButton::Deliver);
}

// For vehicleID 3 the key is "_Vehicle_3_Owned". Two rows with the same ID therefore share one
// purchase, and changing an ID loses sight of what was bought under the old one. It must be built
// before onFirstFrame reads the ownership.
void BuyVehicleButton::onWake() { vehicleCode = "_Vehicle_" + std::to_string(vehicleID) + "_Owned"; }

void BuyVehicleButton::onFirstFrame() {
  if (buyButton) {
    if (Ref<Text> label = buyButton->inChildren<Text>()) {
      label->setPlainText("XP " + std::to_string(vehiclePrice) + " Buy");
    }
  }
  GetVehicleOwned();
}

void BuyVehicleButton::GetVehicleOwned() {
  // On first use the value set on the row becomes the stored one; from then on the store wins over
  // the field, and only 1 means owned.
  if (!preferences().hasKey(vehicleCode)) {
    SetVehicleOwned();
    return;
  }
  vehicleOwned = preferences().getInt(vehicleCode) == 1;
}

void BuyVehicleButton::SetVehicleOwned() { preferences().setInt(vehicleCode, vehicleOwned ? 1 : 0); }

void BuyVehicleButton::refresh() {
  // An owned row shows neither object; one not owned shows the buy button if the rank is reached
  // and the lock if not.
  const bool reachable = rankReaches(requiredLevel);
  if (lockObj) lockObj->setActive(!vehicleOwned && !reachable);
  if (buyButton) buyButton->setActive(!vehicleOwned && reachable);
}

void BuyVehicleButton::BuyVehicle() {
  const Ref<Authentication>& authentication = Authentication::instance.get();
  // A balance equal to the price is enough: 100 points buy a vehicle at 100 and leave 0. Too few
  // points end the purchase without a message.
  if (!authentication || authentication->MyAccount.experience < static_cast<float>(vehiclePrice)) return;
  Account& player = authentication->MyAccount;
  // The account in memory keeps its fraction while the store takes a whole number: 250.5 less 100
  // leaves 150.5 here and 150 in the store.
  player.experience -= static_cast<float>(vehiclePrice);
  // Half an experience point goes to the even neighbour, as every shop stores it.
  preferences().setInt(account_keys::Experience, static_cast<int>(std::nearbyint(player.experience)));
  vehicleOwned = true;
  SetVehicleOwned();
  Feedback::ShowPopup("You have purchased " + vehicleTemplate.name() + " for " + std::to_string(vehiclePrice) + " EXP",
                      1);
}

void BuyVehicleButton::Deliver() {
  // Rank is tested before ownership, so a player short of both is told about the rank first.
  if (!rankReaches(requiredLevel)) {
    Feedback::ShowPopup("Requirement:\nRank " + std::to_string(requiredLevel), 2);
  } else if (!vehicleOwned) {
    Feedback::ShowPopup("Requirement:\nEXP " + std::to_string(vehiclePrice), 2);
  } else if (Ref<BuyVehicleMenu> shop = nearestShop()) {
    shop->BuyVehicle(*this);
  }
}

}  // namespace kelvard
