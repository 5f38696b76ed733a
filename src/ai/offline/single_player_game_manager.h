#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/render/camera.h"
#include "platform/scene/objects.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

class AudioListener;

/// Drives one offline match on a map scene, beside the room director, which stands aside outside a room. On its first
/// frame it turns the match settings into the spawner's set-up; then it keeps the offline money, hides the objects to
/// find one at a time, opens the pause menu, and owns the end of the match. Its `Instance` is the sign that an
/// offline match is running.
///
/// Sources: single_player_game_manager.cpp (set-up, money, objects to find, pause), end_of_match.cpp.
class SinglePlayerGameManager final : public Component {
 public:
  static inline Static<Ref<SinglePlayerGameManager>> Instance;

  std::string firstMapName = "SpEmpire";  // the first map of every mode that unlocks
  Ref<Text> unlockedMessage;
  std::string nextMap;  // the mode's next map; empty on its last
  bool wonGame = false;
  Ref<SceneObject> healthRegenCountdown;
  Ref<Image> myGun;
  Ref<Text> myGunName;
  Template floatingDamageTextPrefab;  // the money that a hit on an enemy earns, rising from it
  Ref<SceneObject> canvas;            // what the floating texts are laid on
  Ref<Camera> roomCam;
  Ref<AudioListener> roomAL;
  Ref<SceneObject> settingsMenu;
  Ref<SceneObject> buyMenu, buyGunMenu;
  Ref<Text> interactionText, hpText, grenadeCountText, ammoText;
  int killstreak = 0;
  double timeLastKill = 0;  // local seconds
  bool headshot = false;    // the next money gain was a head shot
  Asset<AudioClip> winSound, looseSound;
  Ref<Text> expForKillText;
  Ref<Text> upgradePointsText;
  int _upgradePoints = 1000;
  Ref<SceneObject> winScreen;
  Ref<SceneObject> timeText;
  std::vector<Ref<SceneObject>> collectibleObjectsSpawnPoints;
  std::vector<Template> collectibleObjects;
  std::vector<Ref<SceneObject>> activeCollectibleObjects;
  int numberOfCollectibleObjectsToSpawn = 0;
  int collectibleObjectSspnawed = 0;  // collected so far
  bool gameOver = false;
  Ref<SceneObject> Player;
  Ref<Camera> GameCamera;
  bool m_isCampagin = false;
  int currentZone = 0;
  bool goToNextZone = false;
  bool isSpawningObject = false;
  int lastSpawnPoint = -1;

  static void describe(Type<SinglePlayerGameManager>& type);

  int upgradePoints() const { return _upgradePoints; }
  void setUpgradePoints(int value);
  void EndGame(bool Won);
  TimedSequence IeEndGame(bool Won);
  void Restart();
  /// Closes the vehicle shop.
  void CloseShop();
  void HideExpForKillPopup();
  static TimedSequence WaitForSecondsRealtime(float seconds, std::function<void()> callback);
  void SpawnCollectibleObjects();

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;

  void dispatchMode();
  void setUpFindObjects();
  TimedSequence placeCollectible();
  void tabStep();
  bool clearsZone(bool won);
  TimedSequence clearZone();
  void countResult(bool won);
  void unlockAfterWin();
  void storeBestTime();
  void clearTheField();
  void showEndPanel(bool won);
  void markMissions();
  TimedSequence leaveAfterLastMap();

  bool scoreCounted_ = false;
};

}  // namespace kelvard
