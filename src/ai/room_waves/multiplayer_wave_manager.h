#pragma once

#include <vector>

#include "ai/offline/wave.h"
#include "platform/audio/audio_clip.h"
#include "platform/net/network_component.h"
#include "platform/net/properties.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The room mode "WaveZombies": the players survive a list of enemy waves together. It sits beside the room director
/// and calls through its view.
///
/// The master alone creates the enemies, one a physics step up to a cap that grows with the room, and tells everybody
/// the wave number, when each break began (network time) and how many enemies are left, all buffered so that a joiner
/// catches up. Each break lasts `timeBetweenWaves` seconds; the room wins when the last wave is cleared and loses when
/// no human is left. The wave's living enemies are the room's (`aliveRoomEnemies`).
class MultiplayerWaveManager final : public NetworkComponent {
 public:
  static inline Static<Ref<MultiplayerWaveManager>> instance;

  std::vector<Ref<SceneObject>> spawnPoints;  // given to every wave
  Ref<SceneObject> MoneyText, BackroundMoneyText;
  int timeBetweenWaves = 10;  // seconds
  Ref<Text> timeBetweenWavesCountdownText, waveMessagePopupText;
  Ref<SceneObject> waveHud;  // the wave panel, shown in this mode only
  /// On the master, the cap of living enemies; the director's start sequence gives it the room's number per player.
  int maxAi = 1;
  /// The waves in order; the master removes each cleared one, so its list begins with the current wave.
  std::vector<Wave> zombieWaves;
  Asset<AudioClip> startWaveSound;
  int aiSpawned = 0;
  int currentWave = 1;
  double lastTimeWaveEnded = 0;  // whole network seconds at which the break began
  int aiRemaining = 0;           // as the master last told
  Ref<Text> currentWaveText, aiRemainingText, survivorsAliveText, spectatorsText;
  bool firedOnce = false;  // the current wave's start has been played and told
  int maxAILimit = 25;
  Ref<SceneObject> popup;  // the host has left: the wave begins again
  float popupSeconds = 5;

  static void describe(Type<MultiplayerWaveManager>& type);

  void HideWavePopupMessage();

  /// The cap on living enemies for a room of `players`.
  static int enemyCap(int limit, int perPlayer, int players);
  /// Enemies allowed for each player: the room's number for this mode, or else the zombie count that its picker
  /// wrote; a room that names neither gets a few.
  static int wavePerPlayer(const RoomProperties& room);
  static constexpr int kDefaultPerPlayer = 4;

 private:
  void onWake() override;
  void onPhysicsStep() override;
  void onMasterClientSwitched(const NetworkPlayer& newMaster) override;

  TimedSequence Awake2();
  void showCounts();
  /// The wave begins here: its call shows and its sound plays when `announce`.
  void startWave(bool master, bool announce);
  void masterStep();
  void spawnOne(Wave& head);
  void waveCleared();
  /// The wave that starts now: the master's head, or the others' entry for the current number.
  const Wave* startingWave(bool master) const;
  TimedSequence hidePopupLater();
  void playHorn();

  void init(double t);
  void Respawn();
  void SetCurrentWave(int wave, double t);
  void WaveStarted(int wave);
  void SetAiRemaining(int n);
  void AiSpawned(int viewId);
  void GameOver(double t);

  bool running_ = false;  // the room plays this mode and its clock is known
};

/// In the wave mode, moves one object to a random one of its spots, on the master.
class MultiplayerObjectMover final : public Component {
 public:
  std::vector<Ref<SceneObject>> spawns;
  Ref<SceneObject> obj;

  static void describe(Type<MultiplayerObjectMover>& type);

 private:
  void onWake() override;
};

}  // namespace kelvard
