#include <algorithm>

#include "ai/offline/wave.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "ai/room_waves/multiplayer_wave_manager.h"
#include "ai/room_waves/spectators.h"
#include "ai/zones/zone_root.h"
#include "core/services/feedback.h"
#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/audio/audio_source.h"
#include "player/body/player_damage.h"
#include "player/hud/ammo_display.h"
#include "vehicles/network/vehicle_damage.h"

// "ClearArea": the players clear a zone of its enemies, walk into the next one within `autoKillTime` seconds, and win
// the map after the last zone. The master keeps the counters and the zone index in step with buffered calls; every
// client spots the clear on its own and tells the others, and the first word of it on each client is the one acted on.

namespace kelvard {
namespace {

using enum RemoteCallTarget;

std::vector<std::string>& entered() { return OnEnterNewZoneTrigger::playersInZone; }

bool hasEntered(const std::string& nick) { return std::ranges::find(entered(), nick) != entered().end(); }

const std::string& localNick() { return network().localPlayer().nickName(); }

}  // namespace

Ref<SceneObject> RoomMultiplayerMenu::currentZoneObject() const { return zoneAt(currentZone); }

bool RoomMultiplayerMenu::isLastZone() const {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  return !zones || currentZone >= zones->object().childCount() - 1;
}

// Senders.

void RoomMultiplayerMenu::StartZone(int zone) { view().call(calls::StartZone, AllBuffered, zone); }

void RoomMultiplayerMenu::SetGoToNextZone(bool value) {
  if (network().isMasterClient()) view().call(calls::SetGoToNextZone, AllBuffered, value);
}

void RoomMultiplayerMenu::SetCurrentZone(int value) {
  if (network().isMasterClient()) view().call(calls::SetCurrentZone, AllBuffered, value);
}

void RoomMultiplayerMenu::SetKills(int value) {
  if (network().isMasterClient()) view().call(calls::SetKills, AllBuffered, value);
}

void RoomMultiplayerMenu::AddPlayerToZone(std::string nick) {
  view().call(calls::AddPlayerToZone, AllBuffered, std::move(nick));
}

void RoomMultiplayerMenu::ClearPlayerInZoneList() { view().call(calls::ClearPlayerInZoneList, AllBuffered); }

// Receivers.

void RoomMultiplayerMenu::_StartZone(int zone) {
  const Ref<SceneObject> area = zoneAt(zone);
  if (!area) return;  // a zone that this map lacks
  StartNextZoneTimeSequence.stop();
  if (nextZoneStartsInText) nextZoneStartsInText->object().setActive(false);
  if (const Ref<ZoneOptions> options = area->get<ZoneOptions>()) aiToKill = options->numberToSpawn;
  aiSpawnPoints = markersOfZone<BotSpawnPoint>(*area);
  if (goToNextZone) {
    kills = 0;
    aiSpawned = 0;
  }
  aliveRoomEnemies().clear();
  goToNextZone = false;
  zoneClearHandled_ = zoneClearSent_ = false;
  autoKillSequence.stop();
  if (Ref<AudioSource> music = get<AudioSource>(); music && zoneMusic) music->play(zoneMusic);
}

void RoomMultiplayerMenu::_SetGoToNextZone(bool value) { goToNextZone = value; }

void RoomMultiplayerMenu::_SetCurrentZone(int value) {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  if (value >= 1 && (!zones || value < zones->object().childCount())) currentZone = value;
}

void RoomMultiplayerMenu::_SetKills(int value) {
  if (value >= 0) kills = value;
}

void RoomMultiplayerMenu::_AddPlayerToZone(std::string nick) {
  // A player tells of itself; only the master, rebuilding the list, speaks for the others.
  const RemoteCallInfo call = network().currentCall();
  if (call.sender && !call.byMaster && call.sender.nickName() != nick) return;
  entered().push_back(std::move(nick));
}

void RoomMultiplayerMenu::_ClearPlayerInZoneList() { entered().clear(); }

// The zone's course.

bool RoomMultiplayerMenu::zoneClearStep() {
  if (gameMode != modes::ClearArea || kills < aiToKill || goToNextZone || zoneClearSent_ || resultStarted_)
    return false;
  zoneClearSent_ = true;
  view().call(calls::NewGameOver, All, true);
  return true;
}

void RoomMultiplayerMenu::zoneCleared() {
  // Every client may tell of the clear; the first word of it is the one acted on (see `NewGameOver`).
  zoneClearHandled_ = true;
  const int cleared = currentZone;
  if (Ref<AudioSource> music = get<AudioSource>()) music->stop();
  showZoneCleared(cleared);
  SetGoToNextZone(true);
  SetCurrentZone(cleared + 1);
  if (Ref<PopupInfoMessage> info = PopupInfoMessage::instance)
    info->ShowMessage("Area clear! Please proceed to the next area!", Color{1, 0, 0, 1});
  // The next zone comes into the match, with its gate open for the squad to pass.
  if (const Ref<SceneObject> next = zoneAt(cleared + 1)) {
    next->setActive(true);
    if (const Ref<OnEnterNewZoneTrigger> gate = next->inChildren<OnEnterNewZoneTrigger>(Inactive::Include))
      gate->object().setActive(true);
  }
  if (Player) {
    if (const Ref<PlayerDamage> health = Player->get<PlayerDamage>()) autoKillSequence = health->start(AutoKill());
  }
}

TimedSequence RoomMultiplayerMenu::AutoKill() {
  StartNextZoneTimeSequence = start(StartNextZoneTime());
  co_await seconds(static_cast<float>(autoKillTime));
  if (!goToNextZone || hasEntered(localNick()) || !Player) co_return;
  const Ref<AmmoDisplay> display = Player->inChildren<AmmoDisplay>(Inactive::Include);
  const Ref<SceneObject> vehicle = display ? display->CurrentVehicle : Ref<SceneObject>();
  if (const Ref<VehicleDamage> wreck = vehicle ? vehicle->get<VehicleDamage>() : nullptr) {
    wreck->ApplyDamage(9999999);
  } else if (const Ref<PlayerDamage> health = Player->get<PlayerDamage>()) {
    health->TotalDamage(9999999);
  }
}

void RoomMultiplayerMenu::stopAutoKill() { autoKillSequence.stop(); }

TimedSequence RoomMultiplayerMenu::StartNextZoneTime() {
  if (!gameOver && nextZoneStartsInText) nextZoneStartsInText->object().setActive(true);
  for (int k = 0;; ++k) {
    if (k >= autoKillTime || gameOver) break;
    const int left = autoKillTime - k;
    if (nextZoneStartsInText) {
      nextZoneStartsInText->setText(hasEntered(localNick())
                                        ? fmt::format("This zone will begin in {} seconds!", left)
                                        : fmt::format("Proceed to next zone within {} seconds!", left));
    }
    co_await seconds(1);
  }
  if (nextZoneStartsInText) nextZoneStartsInText->object().setActive(false);
}

int RoomMultiplayerMenu::zoneQuota() const {
  const Ref<SceneObject> area = currentZoneObject();
  const Ref<ZoneOptions> options = area ? area->get<ZoneOptions>() : nullptr;
  return options ? options->numberToSpawn : 0;
}

void RoomMultiplayerMenu::zoneSpawnStep() {
  // The master counts the zone's fallen from its own list, so that a kill that no client was credited with (two
  // shots that crossed on the way) still counts.
  const int fallen = aiSpawned - countAliveRoomEnemies(false);
  if (!goToNextZone && fallen > kills) SetKills(fallen);
  const int players = static_cast<int>(network().players().size());
  const int limit = players * MultiplayerWaveManager::wavePerPlayer(network().roomProperties());
  if (goToNextZone || aiSpawned >= zoneQuota() || countAliveRoomEnemies(false) >= limit) return;
  start(spawnZoneEnemy());
}

// The enemy counts as soon as it is made, hidden; it comes in at one of the zone's points a while later.
TimedSequence RoomMultiplayerMenu::spawnZoneEnemy() {
  const Ref<SceneObject> area = currentZoneObject();
  const Ref<ZoneOptions> options = area ? area->get<ZoneOptions>() : nullptr;
  if (!options || options->zombieAiPool.empty()) {
    logError("Zone {} has no zombies to send", currentZone);
    co_return;
  }
  const Template& kind = options->zombieAiPool.at(freshKindIndex(static_cast<int>(options->zombieAiPool.size())));
  const Ref<SceneObject> enemy = spawnRoomEnemy(kind.path(), {}, {}, true);
  if (!enemy) co_return;
  aiSpawned += 1;
  co_await seconds(timeBetweenAiSpawns);
  std::erase_if(aiSpawnPoints, [](const Ref<SceneObject>& point) { return !point; });
  if (aiSpawnPoints.empty()) aiSpawnPoints = markersOfZone<BotSpawnPoint>(*area);
  if (!enemy || aiSpawnPoints.empty()) co_return;
  const int index = waveSpawnPointIndex(static_cast<int>(aiSpawnPoints.size()), dice());
  placeRoomEnemy(enemy, aiSpawnPoints.at(index)->position());
  // Each point takes one enemy until all have had theirs.
  aiSpawnPoints.erase(aiSpawnPoints.begin() + index);
  if (aiSpawnPoints.empty()) aiSpawnPoints = markersOfZone<BotSpawnPoint>(*area);
  if (const Ref<NetworkView> enemyView = enemy->get<NetworkView>())
    view().call(calls::AiSpawned, AllBuffered, enemyView->viewId);
}

void RoomMultiplayerMenu::startZoneMap() {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  if (!zones || zones->object().childCount() == 0) return;
  zones->object().child(0).setActive(false);
  // The master starts the first zone; a joiner who finds the room in it learns of that start from the replay.
  if (currentZone == 1) {
    if (network().isMasterClient()) StartZone(currentZone);
  } else if (const Ref<SceneObject> area = currentZoneObject()) {
    // A joiner whose zone index came from the room's replay.
    area->setActive(true);
  }
}

void RoomMultiplayerMenu::joinClearedZone() {
  if (!goToNextZone || hasEntered(localNick())) return;
  AddPlayerToZone(localNick());
  for (const Ref<OnEnterNewZoneTrigger>& gate : findAll<OnEnterNewZoneTrigger>()) {
    gate->openZone();
    break;
  }
  start(OnEnterNewZoneTrigger::StartNewZoneCheck());
}

void RoomMultiplayerMenu::showZoneHud() {
  if (gameMode != modes::ClearArea) return;
  if (zoneHud) zoneHud->setActive(!gameOver);
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  const int count = zones ? zones->object().childCount() - 1 : 0;
  if (zoneText) zoneText->setText(fmt::format("Zone {}/{}", std::clamp(currentZone, 1, std::max(count, 1)), count));
  if (zoneKillsText) {
    zoneKillsText->setText(goToNextZone ? std::string("Move on to the next area")
                                        : fmt::format("Kills: {}/{}", kills, zoneQuota()));
  }
}

// The room changes.

void RoomMultiplayerMenu::onPlayerLeft(const NetworkPlayer&) {
  if (!network().isMasterClient() || gameMode != modes::ClearArea) return;
  SetKills(kills);
  SetCurrentZone(currentZone);
  SetGoToNextZone(goToNextZone);
  const std::vector<std::string> before = entered();
  ClearPlayerInZoneList();
  const std::vector<NetworkPlayer>& present = network().players();
  for (const std::string& nick : before) {
    if (std::ranges::any_of(present, [&](const NetworkPlayer& player) { return player.nickName() == nick; }))
      AddPlayerToZone(nick);
  }
  start(OnEnterNewZoneTrigger::StartNewZoneCheck());
}

void RoomMultiplayerMenu::onMasterClientSwitched(const NetworkPlayer&) {
  if (gameMode != modes::ClearArea) return;
  Feedback::ShowPopup("The host has left so the zone will restart in a few seconds...", 5);
  if (Ref<WaveZombieSpectatorManager> enemies = WaveZombieSpectatorManager::_instance) enemies->players.clear();
  kills = 0;
  aiSpawned = 0;
  if (!network().isMasterClient()) return;
  // The zone begins again: the old host's enemies go, and the new host sends the zone's enemies in afresh.
  for (const Ref<MultiplayerAi>& enemy : findAll<MultiplayerAi>()) network().destroy(Ref<SceneObject>(enemy->object()));
  aliveRoomEnemies().clear();
  SetKills(0);
}

}  // namespace kelvard
