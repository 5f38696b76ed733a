/*
 * Sets up an offline match's objective and then drives it from the physics step. SetGameMode
 * merges the options with a saved game, picks `_state` and finally raises `initalized`, before
 * which steps do nothing. Each step then drops fallen enemies, refreshes the kill count and clock,
 * and tests the objective. That test either starts the driver's end sequence or goes on to
 * spawning, where an enemy joins `aiAlive` while still inactive and appears after a delay. The
 * wave mode goes its own way through waveStep.
 */
#include "ai/offline/ai_spawner.h"

#include <cmath>

#include "ai/offline/enemy_types.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/saves/saving.h"
#include "ai/zones/zone_root.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

// Zombies are created far below the scene and brought up to their spawn point later, while humans
// are created at the point itself.
const Vec3 kHiddenZombie{0, -1000, 0};

std::string gameModeSetting() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  return settings ? settings->gameMode : std::string();
}

std::string objectiveLine(int minutes) { return "Try to survive " + std::to_string(minutes) + " minutes"; }

void setChildText(const Ref<SceneObject>& panel, int child, const std::string& text) {
  if (!panel || panel->childCount() <= child) return;
  if (const Ref<Text> label = panel->child(child).get<Text>()) label->setPlainText(text);
}

}  // namespace

double nearestSecond(double seconds) { return std::nearbyint(seconds); }

std::string clockText(double seconds) {
  // Hours are dropped rather than added to the minutes: 125 seconds and 3725 seconds both give
  // "02:05".
  const int minutes = static_cast<int>(std::floor(std::fmod(seconds / 60, 60)));
  const int rest = static_cast<int>(std::floor(std::fmod(seconds, 60)));
  return fmt::format("{:02}:{:02}", minutes, rest);
}

void AiSpawner::describe(Type<AiSpawner>& type) {
  type.field("killsText", &AiSpawner::killsText)
      .field("findObjectModeUI", &AiSpawner::findObjectModeUI)
      .field("objectsRemainingText", &AiSpawner::objectsRemainingText)
      .field("timeModeUI", &AiSpawner::timeModeUI)
      .field("killNumberOfAiUI", &AiSpawner::killNumberOfAiUI)
      .field("killsToFinishText", &AiSpawner::killsToFinishText)
      .field("waveUI", &AiSpawner::waveUI)
      .field("currentWaveText", &AiSpawner::currentWaveText)
      .field("aiRemainingText", &AiSpawner::aiRemainingText)
      .field("waveMessagePopupText", &AiSpawner::waveMessagePopupText)
      .field("timeBetweenWavesCountdownText", &AiSpawner::timeBetweenWavesCountdownText)
      .field("startWaveSound", &AiSpawner::startWaveSound)
      .field("timeBetweenWaves", &AiSpawner::timeBetweenWaves)
      .field("matchTimeInSeconds", &AiSpawner::matchTimeInSeconds)
      .field("secondsInBetweenAiSpawn", &AiSpawner::secondsInBetweenAiSpawn)
      .field("zombieAiPool", &AiSpawner::zombieAiPool)
      .field("humanAiPool", &AiSpawner::humanAiPool)
      .field("zombieWaves", &AiSpawner::zombieWaves)
      .field("humanWaves", &AiSpawner::humanWaves)
      .field("waveSpawnPoints", &AiSpawner::waveSpawnPoints);
  type.state("_state", &AiSpawner::_state)
      .state("kills", &AiSpawner::kills)
      .state("maxAi", &AiSpawner::maxAi)
      .state("enemyType", &AiSpawner::enemyType)
      .state("aiToKill", &AiSpawner::aiToKill)
      .state("aiSpawned", &AiSpawner::aiSpawned)
      .state("currentWave", &AiSpawner::currentWave)
      .state("initalized", &AiSpawner::initalized);
  type.method("HideWavePopupMessage", &AiSpawner::HideWavePopupMessage);
}

void AiSpawner::onWake() {
  for (std::vector<Wave>* list : {&zombieWaves, &humanWaves}) {
    // The shared points are copied into each wave in addition to its own. Replacing
    // `waveSpawnPoints` later, as restoreZone does, therefore doesn't reach the waves.
    for (Wave& wave : *list)
      wave.spawnPoints.insert(wave.spawnPoints.end(), waveSpawnPoints.begin(), waveSpawnPoints.end());
  }
}

std::vector<Wave>& AiSpawner::waves() { return enemyType == enemy_types::Zombies ? zombieWaves : humanWaves; }

void AiSpawner::SetGameMode(std::string_view gameMode, const SpawnerOptions& options) {
  hideLaterZones();
  const Ref<Save> record = Save::Instance;
  // The start is moved back by the time already played. At local second 5000 with 90 seconds saved
  // it becomes 4910, so the clock goes on from 01:30.
  refTime = nearestSecond(localSeconds()) - (record ? nearestSecond(record->saved.spanTime) : 0);
  maxAi = options.maxAi;
  enemyType = options.enemyType;
  if (gameMode == offline_modes::SpFind) {
    _state = AiSpawnerStates::SpFindObject;
    LoadSaveFunc();
  } else if (gameMode == offline_modes::SpKill) {
    startKillGoal(options.aiToKill);
  } else if (gameMode == offline_modes::SpTime) {
    startClock(options.matchTimeInSeconds);
  } else if (gameMode == offline_modes::SpWave) {
    setUpWaves();
  }
  // The save outranks the options. Its kill count has to be in place before `initalized` lets a
  // step compare it with the goal.
  if (record) {
    enemyType = record->saved.enemyType;
    maxAi = record->saved.maxAi;
    kills = record->saved.kills;
  }
  if (const Ref<ConnectMenu> settings = ConnectMenu::instance) {
    settings->lastSpMatchDetail.clear();
    settings->isRoomRestarting = false;
  }
  initalized = true;
}

// Outside the zone modes only the first zone is in play.
void AiSpawner::hideLaterZones() {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  if (isZoneMode(gameModeSetting()) || !zones) return;
  for (int zone = 1; zone < zones->object().childCount(); ++zone) zones->object().child(zone).setActive(false);
}

void AiSpawner::startKillGoal(int goal) {
  // Set before the save is loaded, because LoadSaveFunc replaces it with the saved goal if there
  // is one.
  aiToKill = goal;
  LoadSaveFunc();
  if (killNumberOfAiUI) killNumberOfAiUI->setActive(true);
  if (killsToFinishText) {
    // The line follows the mode in the match settings, which can be SpClearArea even though the
    // spawner itself was handed SpKill.
    killsToFinishText->setPlainText(gameModeSetting() == offline_modes::SpClearArea
                                        ? std::string("Clear all the areas to win!")
                                        : "Kill " + std::to_string(aiToKill - aiSpawned) + " to finish this mission");
  }
  _state = AiSpawnerStates::SpKillANumberOfZombies;
}

// A saved game goes on with its own length of match, less the time it had run.
void AiSpawner::startClock(int seconds) {
  const Ref<Save> record = Save::Instance;
  matchTimeInSeconds = record ? record->saved.matchTimeInSeconds : seconds;
  if (timeModeUI) timeModeUI->setActive(true);
  // Only the text uses the shortened time. Of 300 seconds with 90 played, 210 are left and the
  // line says 3 minutes, the rest being cut off. `matchTimeInSeconds` stays at 300, since
  // `refTime` already allows for the 90 and they would otherwise count twice.
  const int left = matchTimeInSeconds - (record ? static_cast<int>(record->saved.spanTime) : 0);
  setChildText(timeModeUI, 0, objectiveLine(left / 60));
  LoadSaveFunc();
  _state = AiSpawnerStates::SpTime;
}

void AiSpawner::LoadSaveFunc() {
  const Ref<Save> record = Save::Instance;
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!record || !driver) return;
  aiToKill = record->saved.aiToKill;
  currentWave = std::max(record->saved.currentWave, 1);
  // The driver's zone and flag must be set before restoreZone, which reads both.
  driver->goToNextZone = record->saved.goToNextArea;
  driver->currentZone = record->saved.currentZone;
  restoreZone();
  if (!driver->goToNextZone) aiSpawned = 0;
}

// A restored zone match goes on in its zone: the zones before it are passed, and a cleared zone's gate is open.
void AiSpawner::restoreZone() {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!settings || !isZoneMode(settings->gameMode) || driver->currentZone == 0) return;
  for (int index = 0; index < driver->currentZone; ++index) {
    const Ref<SceneObject> zone = zoneAt(index);
    if (!zone) continue;
    for (const Ref<OnEnterNewZoneTrigger>& gate : zone->allInChildren<OnEnterNewZoneTrigger>(Inactive::Include))
      gate->object().setActive(false);
  }
  const Ref<SceneObject> zone = zoneAt(driver->currentZone);
  if (!zone) return;
  // With this flag set, `currentZone` is already the zone to be entered, as clearZone advances
  // both together. Its gate is opened and the spawn points and enemy pools stay as they are.
  // Without the flag the player is inside the zone, so its own points and pools take over.
  if (driver->goToNextZone) {
    if (const auto gate = zone->inChildren<OnEnterNewZoneTrigger>(Inactive::Include)) gate->object().setActive(true);
    return;
  }
  const std::vector<Ref<SceneObject>> bots = markersOfZone<BotSpawnPoint>(*zone);
  if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) director->team_1.spawnPoints = bots;
  if (!bots.empty()) waveSpawnPoints = bots;
  if (const Ref<ZoneOptions> options = zone->get<ZoneOptions>()) {
    zombieAiPool = options->zombieAiPool;
    humanAiPool = options->humanAiPool;
  }
  aiSpawned = 0;
  aiAlive.clear();
}

// The live list is pruned first, because the second pass keeps just the templates of enemies still
// on it. The pointers are compared and not followed, so a key whose enemy is gone does no harm.
void AiSpawner::forgetFallen() {
  std::erase_if(aiAlive, [](const Ref<SceneObject>& enemy) { return !enemy; });
  std::erase_if(kindOfEnemy, [&](const auto& entry) {
    return std::ranges::none_of(aiAlive, [&](const Ref<SceneObject>& enemy) { return enemy.get() == entry.first; });
  });
}

void AiSpawner::onPhysicsStep() {
  if (!initalized) return;
  forgetFallen();
  // Without a driver the count is derived: 25 spawned and 5 living make 20 kills. With one, it
  // grows through CountKill instead.
  if (!SinglePlayerGameManager::Instance) kills = aiSpawned - static_cast<int>(aiAlive.size());
  kills = std::max(kills, 0);
  showKills();
  // The time mode counts down, and objectiveStep writes that clock itself.
  if (_state != AiSpawnerStates::SpTime) clockStep();
  objectiveStep();
}

void AiSpawner::CountKill() {
  kills += 1;
  showKills();
}

void AiSpawner::showKills() {
  if (killsText) killsText->setPlainText("Kills: " + std::to_string(kills));
  if (_state == AiSpawnerStates::SpKillANumberOfZombies)
    setChildText(killNumberOfAiUI, 0, "Ai remaining: " + std::to_string(kills) + "/" + std::to_string(aiToKill));
}

void AiSpawner::clockStep() {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!driver || !driver->timeText) return;
  if (const Ref<Text> clock = driver->timeText->get<Text>())
    clock->setPlainText(clockText(nearestSecond(localSeconds()) - refTime));
}

void AiSpawner::objectiveStep() {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  // A met objective can hold for many steps, so this may start the end sequence repeatedly.
  // IeEndGame guards against that with `gameOver` and, between zones, `goToNextZone`. Without a
  // driver nothing ends.
  const auto end = [&] {
    if (driver) driver->start(driver->IeEndGame(true));
  };
  switch (_state) {
    case AiSpawnerStates::SpFindObject:
      if (driver && driver->collectibleObjectSspnawed >= driver->numberOfCollectibleObjectsToSpawn) return end();
      return spawnStep();
    case AiSpawnerStates::SpKillANumberOfZombies:
      if (kills >= aiToKill) return end();
      return spawnStep();
    case AiSpawnerStates::SpTime: {
      const Ref<Text> clock = driver && driver->timeText ? driver->timeText->get<Text>() : Ref<Text>();
      if (timeScale() == 0) {
        refTime = nearestSecond(localSeconds() - nearestSecond(localSeconds() - refTime));
        return spawnStep();
      }
      const double gone = nearestSecond(localSeconds() - refTime);
      if (gone >= matchTimeInSeconds) {
        if (clock) clock->setPlainText("00:00");
        end();
        for (const Ref<SceneObject>& enemy : aiAlive) destroy(enemy);
        return;
      }
      // Shows the time left: 45 seconds into a match of 120, it reads "01:15".
      if (clock) clock->setPlainText(clockText(matchTimeInSeconds - gone));
      return spawnStep();
    }
    case AiSpawnerStates::SpWave: return waveStep();
  }
}

void AiSpawner::spawnStep() {
  if (static_cast<int>(aiAlive.size()) >= maxAi) return;
  if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance)
    spawnPoints = director->team_1.spawnPoints;
  // Never more enemies than the goal still needs: with 20 to kill, 17 killed and 3 living, no
  // other is made.
  if (_state == AiSpawnerStates::SpKillANumberOfZombies && static_cast<int>(aiAlive.size()) >= aiToKill - kills) return;
  if (enemyType == enemy_types::Zombies) {
    start(SpawnZombie());
  } else if (enemyType == enemy_types::Humans || enemyType == enemy_types::ImZombie) {
    start(SpawnHuman());
  }
}

TimedSequence AiSpawner::SpawnZombie() { return spawn(true); }

TimedSequence AiSpawner::SpawnHuman() { return spawn(false); }

TimedSequence AiSpawner::spawn(bool zombie) {
  // Tested again here, since a retry runs a physics step later, when the live list may have filled
  // up.
  if (static_cast<int>(aiAlive.size()) >= maxAi) co_return;
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  const bool offlinePoints = driver && driver->isEnabled() && !waveSpawnPoints.empty();
  const std::vector<Ref<SceneObject>>& points = offlinePoints ? waveSpawnPoints : spawnPoints;
  const std::vector<Template>& pool = zombie ? zombieAiPool : humanAiPool;
  if (points.empty() || pool.empty()) co_return;
  const Ref<SceneObject> point = points.at(dice().range(0, static_cast<int>(points.size())));
  if (!zombie && offlinePoints) logInfo("Spanwed at offline spawn point");
  for (const Ref<SceneObject>& enemy : aiAlive) {
    const Ref<NavAgent> agent = enemy ? enemy->get<NavAgent>() : Ref<NavAgent>();
    // An enemy within its own radius of the point blocks it. The retry draws a new point instead
    // of waiting for this one, and this sequence ends after the wait, so the loop never resumes
    // over a list that may have changed meanwhile.
    if (agent && point && distance(enemy->position(), point->position()) < agent->radius) {
      co_await nextPhysicsStep();
      start(spawn(zombie));
      co_return;
    }
  }
  if (!point) co_return;
  const Template& chosen = pool.at(dice().range(0, static_cast<int>(pool.size())));
  const Ref<SceneObject> enemy = instantiate(chosen, zombie ? kHiddenZombie : point->position(), Quat{});
  if (!enemy) co_return;
  // Inactive until its delay is over, yet listed at once. Otherwise the following steps would see
  // a free place and spawn beyond `maxAi`.
  enemy->setActive(false);
  aiAlive.push_back(enemy);
  kindOfEnemy[enemy.get()] = chosen;
  aiSpawned += 1;
  start(MoveAiAfterSpawnTime(enemy, point->position()));
}

TimedSequence AiSpawner::MoveAiAfterSpawnTime(Ref<SceneObject> go, Vec3 spawnPoint) {
  co_await seconds(secondsInBetweenAiSpawn);
  // The enemy may have been destroyed during the delay, for instance when its zone was cleared.
  if (!go) co_return;
  // Moved before it is activated, so that it doesn't show up at its hidden place first.
  go->setPosition(spawnPoint);
  go->setActive(true);
}

void AiSpawner::HideWavePopupMessage() {
  if (waveMessagePopupText) waveMessagePopupText->object().setActive(false);
}

}  // namespace kelvard
