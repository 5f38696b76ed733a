#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/zones/zone_root.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/net/network_session.h"
#include "platform/physics/collider.h"
#include "platform/scene/type.h"
#include "player/hud/ammo_display.h"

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
  return gameMode == "SpClearArea" || gameMode == "SpClearZoneObject" || gameMode == "SpClearZoneTime";
}

Ref<SceneObject> zoneAt(int index) {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  if (!zones || index < 0 || index >= zones->object().childCount()) return {};
  return zones->object().child(index);
}

// The room's way through the zones comes with the room's zone mode; offline, the local player alone opens a zone.
void OnEnterNewZoneTrigger::onTriggerEnter(Collider& other) {
  if (network().inRoom()) return;
  SceneObject& root = other.object().root();
  // Only the local player counts, on foot or in the vehicle the local player rides.
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const bool onFoot = root.tag() == "Player";
  const bool riding = display && display->CurrentVehicle && display->CurrentVehicle.get() == &root;
  if (onFoot || riding) enterOffline();
}

void OnEnterNewZoneTrigger::enterOffline() {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  const Ref<AiSpawner> spawner = AiSpawner::Instance();
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  const Ref<SceneObject> zone = driver ? zoneAt(driver->currentZone) : Ref<SceneObject>();
  if (!zone || !spawner) return;
  const std::vector<Ref<SceneObject>> bots = markersOfZone<BotSpawnPoint>(*zone);
  if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) director->team_1.spawnPoints = bots;
  spawner->waveSpawnPoints = bots;
  if (const Ref<ZoneOptions> options = zone->get<ZoneOptions>()) {
    spawner->zombieAiPool = options->zombieAiPool;
    spawner->humanAiPool = options->humanAiPool;
    spawner->aiToKill = options->numberToSpawn;
  }
  const std::string mode = settings ? settings->gameMode : std::string();
  if (mode == "SpClearArea") {
    spawner->aiSpawned = 0;
    spawner->kills = 0;
    spawner->aiAlive.clear();
  } else if (mode == "SpClearZoneTime") {
    spawner->aiSpawned = 0;
    spawner->aiAlive.clear();
    spawner->refTime = nearestSecond(localSeconds());
  }
  object().setActive(false);
  for (const Ref<SceneObject>& shown : m_objectsToEnable) shown->setActive(true);
  for (const Ref<SceneObject>& hidden : m_objectsToDisable) hidden->setActive(false);
  driver->collectibleObjectSspnawed = 0;
  driver->goToNextZone = false;
}

}  // namespace kelvard
