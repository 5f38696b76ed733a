/*
 * Leads the match from one zone into the next when a gate is passed. Offline the spawner and the
 * match manager take on the new zone at once; in a room the player's name goes to the director,
 * and the zone starts when nobody is missing. Both ways close the gate and carry the buy stations
 * along. `currentZone` must already be the zone being entered when the gate is touched.
 */
#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/shops/buy_stations.h"
#include "ai/zones/zone_root.h"
#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/net/network_session.h"
#include "platform/physics/collider.h"
#include "platform/scene/type.h"
#include "player/hud/ammo_display.h"
#include "player/tags.h"
#include "vehicles/network/vehicle_shop.h"

namespace kelvard {

void ZoneOptions::describe(Type<ZoneOptions>& type) {
  type.field("zombieAiPool", &ZoneOptions::zombieAiPool)
      .field("humanAiPool", &ZoneOptions::humanAiPool)
      .field("numberToSpawn", &ZoneOptions::numberToSpawn);
}

void OnEnterNewZoneTrigger::describe(Type<OnEnterNewZoneTrigger>& type) {
  type.field("m_objectsToEnable", &OnEnterNewZoneTrigger::m_objectsToEnable)
      .field("m_objectsToDisable", &OnEnterNewZoneTrigger::m_objectsToDisable);
}

bool isZoneMode(const std::string& gameMode) {
  return gameMode == offline_modes::SpClearArea || gameMode == offline_modes::SpClearZoneObject ||
         gameMode == offline_modes::SpClearZoneTime;
}

Ref<SceneObject> zoneAt(int index) {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  if (!zones || index < 0 || index >= zones->object().childCount()) return {};
  return zones->object().child(index);
}

void showZoneCleared(int index) {
  const Ref<SceneObject> zone = zoneAt(index);
  if (!zone) return;
  for (const Ref<DisableOnZoneCleared>& shown : zone->allInChildren<DisableOnZoneCleared>(Inactive::Include))
    shown->object().setActive(false);
  // Markers on switched-off objects are found only because inactive ones are included. As the
  // later pass, this one wins on an object that carries both markers.
  for (const Ref<EnableOnZoneCleared>& hidden : zone->allInChildren<EnableOnZoneCleared>(Inactive::Include))
    hidden->object().setActive(true);
}

// Offline the local player alone opens a zone; in a room, the zone starts once every player is in.
void OnEnterNewZoneTrigger::onTriggerEnter(Collider& other) {
  SceneObject& root = other.object().root();
  // Only the local player counts, on foot or in the vehicle the local player rides.
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const bool onFoot = root.tag() == kPlayerTag;
  // Compared with the root of what touched the gate, so `CurrentVehicle` has to be the vehicle's
  // root object and not a part of it.
  const bool riding = display && display->CurrentVehicle && display->CurrentVehicle.get() == &root;
  if (!onFoot && !riding) return;
  network().inRoom() ? enterInRoom() : enterOffline();
}

void OnEnterNewZoneTrigger::openZone() {
  // The order settles overlaps: a gate named in its own enable list comes back, and an object in
  // both lists ends switched off.
  object().setActive(false);
  for (const Ref<SceneObject>& shown : m_objectsToEnable) {
    if (shown) shown->setActive(true);
  }
  for (const Ref<SceneObject>& hidden : m_objectsToDisable) {
    if (hidden) hidden->setActive(false);
  }
}

void OnEnterNewZoneTrigger::enterInRoom() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!director) return;
  director->AddPlayerToZone(network().localPlayer().nickName());
  openZone();
  moveShopsInto(director->currentZone);
  // The director runs the sequence, not this gate, whose own object is switched off by now.
  director->start(urgh());
  director->stopAutoKill();
}

// Players are matched by nickname. With A local and B the only other player, a list holding just B
// is enough when `countLocal` is false; when it is true, A must be listed too. A room without
// players passes.
bool OnEnterNewZoneTrigger::everyoneEntered(bool countLocal) {
  const std::vector<std::string>& in = playersInZone;
  return std::ranges::all_of(network().players(), [&](const NetworkPlayer& player) {
    return (!countLocal && player.isLocal()) || std::ranges::find(in, player.nickName()) != in.end();
  });
}

TimedSequence OnEnterNewZoneTrigger::urgh() {
  co_await seconds(static_cast<double>(1 / NetworkSession::kSendRate));
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  // If somebody is still outside the sequence just ends; it does not wait or try again.
  if (!director || !everyoneEntered(false)) co_return;
  director->StartZone(director->currentZone);
  // The list is static and outlives the zone, so names left in it would count as entered at the
  // next gate.
  director->ClearPlayerInZoneList();
}

TimedSequence OnEnterNewZoneTrigger::StartNewZoneCheck() {
  co_await seconds(1);
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  // `goToNextZone` is read after the wait, so a change of zone that ended within that second
  // starts nothing.
  if (!director || !director->goToNextZone || !everyoneEntered(true)) co_return;
  director->StartZone(director->currentZone);
  director->ClearPlayerInZoneList();
}

namespace {

template <class Shop>
void moveShop(const SceneObject& from, const Ref<SceneObject>& to) {
  const Ref<Shop> moving = from.inChildren<Shop>(Inactive::Include);
  // Must be looked up before the move. Afterwards this search could return the station that has
  // just arrived, and the last line would destroy it.
  const Ref<Shop> place = to->inChildren<Shop>(Inactive::Include);
  if (!moving || !place) return;
  SceneObject& shop = moving->object();
  // The station itself moves, not a copy, so the next gate finds it in this zone and can take it
  // further.
  shop.setParent(to);
  shop.setPose(place->object().position(), place->object().rotation());
  destroy(Ref<SceneObject>(place->object()));
}

}  // namespace

void moveShopsInto(int zone) {
  // Zone 0 has no zone before it, so nothing moves.
  const Ref<SceneObject> from = zoneAt(zone - 1), to = zoneAt(zone);
  if (!from || !to) return;
  moveShop<MultiplayerBuyAmmoAndHp>(*from, to);
  moveShop<MultiplayerBuyGunMenu>(*from, to);
  moveShop<BuyVehicleMenu>(*from, to);
}

void OnEnterNewZoneTrigger::enterOffline() {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  const Ref<AiSpawner> spawner = AiSpawner::Instance();
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  const Ref<SceneObject> zone = driver ? zoneAt(driver->currentZone) : Ref<SceneObject>();
  // Leaving here keeps the gate in place, so it can be tried again. A zone is only found through
  // the driver, which is therefore not null below.
  if (!zone || !spawner) return;
  const std::vector<Ref<SceneObject>> bots = markersOfZone<BotSpawnPoint>(*zone);
  if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) director->team_1.spawnPoints = bots;
  spawner->waveSpawnPoints = bots;
  // A zone without options keeps the pools and the quota of the one before.
  if (const Ref<ZoneOptions> options = zone->get<ZoneOptions>()) {
    spawner->zombieAiPool = options->zombieAiPool;
    spawner->humanAiPool = options->humanAiPool;
    spawner->aiToKill = options->numberToSpawn;
  }
  const std::string mode = settings ? settings->gameMode : std::string();
  // Clearing an area counts kills afresh. The timed mode restarts its clock instead and leaves the
  // kills alone; any other mode keeps all of these.
  if (mode == offline_modes::SpClearArea) {
    spawner->aiSpawned = 0;
    spawner->kills = 0;
    spawner->aiAlive.clear();
  } else if (mode == offline_modes::SpClearZoneTime) {
    spawner->aiSpawned = 0;
    spawner->aiAlive.clear();
    spawner->refTime = nearestSecond(localSeconds());
  }
  openZone();
  moveShopsInto(driver->currentZone);
  driver->collectibleObjectSspnawed = 0;
  driver->goToNextZone = false;
}

}  // namespace kelvard
