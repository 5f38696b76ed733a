#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ai/offline/wave.h"
#include "core/services/singleton.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The objective of an offline match.
enum class AiSpawnerStates { SpFindObject, SpKillANumberOfZombies, SpTime, SpWave };

/// The key of the match settings' details under which a restarted wave match finds the wave it goes on from.
inline constexpr std::string_view kCurrentWaveDetail = "CurrentWave";

/// What the match driver hands the spawner with the mode.
struct SpawnerOptions {
  int maxAi = 0;  // living enemies at once
  std::string enemyType;
  int aiToKill = 0;            // of the kill goal
  int matchTimeInSeconds = 0;  // of the time mode
};

/// The offline match's spawner, objective and clock. It idles until the driver hands it the mode; then each physics
/// step it counts kills, runs the clock, tests the objective, and keeps the living enemies at their number, making
/// them from the enemy pools or the wave lists.
///
/// Sources: ai_spawner.cpp (set-up, objectives, spawning), waves.cpp (the wave mode).
class AiSpawner final : public Singleton<AiSpawner> {
 public:
  std::vector<Ref<SceneObject>> spawnPoints;  // the director's team-one points, the fallback
  AiSpawnerStates _state = AiSpawnerStates::SpFindObject;
  int kills = 0;
  Ref<Text> killsText;
  Ref<SceneObject> findObjectModeUI;  // child 1 holds the objective line
  Ref<Text> objectsRemainingText;
  Ref<SceneObject> timeModeUI;        // child 0 holds its line
  Ref<SceneObject> killNumberOfAiUI;  // child 0 holds the progress line
  Ref<Text> killsToFinishText;
  Ref<SceneObject> waveUI;
  Ref<Text> currentWaveText, aiRemainingText, waveMessagePopupText, timeBetweenWavesCountdownText;
  Asset<AudioClip> startWaveSound;
  int timeBetweenWaves = 10;     // seconds
  int matchTimeInSeconds = 120;  // of the time mode
  int secondsInBetweenAiSpawn = 2;
  int maxAi = 0;
  std::string enemyType;
  int aiToKill = 0;
  double refTime = 0;  // whole local seconds at the start
  std::vector<Ref<SceneObject>> aiAlive;
  /// The template that each enemy was made from, for saving it; the key only identifies the enemy.
  std::map<const SceneObject*, Template> kindOfEnemy;
  std::vector<Template> zombieAiPool, humanAiPool;
  int currentWave = 1;
  std::vector<Wave> zombieWaves, humanWaves;
  int aiSpawned = 0;
  double lastTimeWaveEnded = 0;
  bool firedOnce = false;
  std::vector<Ref<SceneObject>> waveSpawnPoints;
  bool initalized = false;

  static void describe(Type<AiSpawner>& type);

  AiSpawnerStates state() const { return _state; }
  void SetGameMode(std::string_view gameMode, const SpawnerOptions& options);
  void LoadSaveFunc();
  TimedSequence SpawnZombie();
  TimedSequence SpawnHuman();
  TimedSequence MoveAiAfterSpawnTime(Ref<SceneObject> go, Vec3 spawnPoint);
  void HideWavePopupMessage();
  /// The enemy type's wave list.
  std::vector<Wave>& waves();
  /// Enemies that are gone leave the live list.
  void forgetFallen();
  /// One more enemy fell: the kill counter and the kill goal's progress show it on the same frame.
  void CountKill();

 private:
  void onWake() override;
  void onPhysicsStep() override;

  void showKills();
  void clockStep();
  void objectiveStep();
  void spawnStep();
  void restoreZone();
  TimedSequence spawn(bool zombie);
  void hideLaterZones();
  void startKillGoal(int goal);
  void startClock(int seconds);
  void setUpWaves();
  void restoreWaves(const class Save& record, std::vector<Wave>& list);
  void waveStep();
  void spawnFromWave(Wave& head);
  void clearedWave();
};

/// Local seconds to the nearest whole one, a half going to the even neighbour.
double nearestSecond(double seconds);
/// "mm:ss" of whole seconds.
std::string clockText(double seconds);

}  // namespace kelvard
