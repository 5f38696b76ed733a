/*
 * Runs an offline match: it loads saved progress, hands the chosen mode to the spawner, keeps the
 * player's money and places the objects to find. onWake claims Instance outside a room, and
 * onFirstFrame then sets the enemy limit and restores the save before dispatchMode reads them.
 * During play, onFrame keeps the find modes supplied and answers the Tab key, while enemy hits pay
 * in through setUpgradePoints. Endings run as the IeEndGame sequence, and Restart leaves notes in
 * ConnectMenu before it loads the scene again.
 */
#include "ai/offline/single_player_game_manager.h"

#include "ai/menus/mission_handler.h"
#include "ai/menus/singleplayer_screens.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/enemy_types.h"
#include "ai/saves/saving.h"
#include "ai/zones/zone_root.h"
#include "core/account/account.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/feedback.h"
#include "match/connect/connect_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "vehicles/network/vehicle_shop.h"

namespace kelvard {
namespace {

constexpr float kMoneyPopupSeconds = 2;
// Compared with a squared distance, which spares a square root; it amounts to a hundredth of a
// millimetre.
constexpr float kSamePlace = 1e-10f;  // squared metres

}  // namespace

void SinglePlayerGameManager::describe(Type<SinglePlayerGameManager>& type) {
  type.field("firstMapName", &SinglePlayerGameManager::firstMapName)
      .field("unlockedMessage", &SinglePlayerGameManager::unlockedMessage)
      .field("nextMap", &SinglePlayerGameManager::nextMap)
      .field("healthRegenCountdown", &SinglePlayerGameManager::healthRegenCountdown)
      .field("myGun", &SinglePlayerGameManager::myGun)
      .field("myGunName", &SinglePlayerGameManager::myGunName)
      .field("floatingDamageTextPrefab", &SinglePlayerGameManager::floatingDamageTextPrefab)
      .field("canvas", &SinglePlayerGameManager::canvas)
      .field("roomCam", &SinglePlayerGameManager::roomCam)
      .field("roomAL", &SinglePlayerGameManager::roomAL)
      .field("settingsMenu", &SinglePlayerGameManager::settingsMenu)
      .field("buyMenu", &SinglePlayerGameManager::buyMenu)
      .field("buyGunMenu", &SinglePlayerGameManager::buyGunMenu)
      .field("interactionText", &SinglePlayerGameManager::interactionText)
      .field("hpText", &SinglePlayerGameManager::hpText)
      .field("grenadeCountText", &SinglePlayerGameManager::grenadeCountText)
      .field("ammoText", &SinglePlayerGameManager::ammoText)
      .field("winSound", &SinglePlayerGameManager::winSound)
      .field("looseSound", &SinglePlayerGameManager::looseSound)
      .field("expForKillText", &SinglePlayerGameManager::expForKillText)
      .field("upgradePointsText", &SinglePlayerGameManager::upgradePointsText)
      .field("_upgradePoints", &SinglePlayerGameManager::_upgradePoints)
      .field("winScreen", &SinglePlayerGameManager::winScreen)
      .field("timeText", &SinglePlayerGameManager::timeText)
      .field("collectibleObjectsSpawnPoints", &SinglePlayerGameManager::collectibleObjectsSpawnPoints)
      .field("collectibleObjects", &SinglePlayerGameManager::collectibleObjects)
      .field("GameCamera", &SinglePlayerGameManager::GameCamera);
  type.state("wonGame", &SinglePlayerGameManager::wonGame)
      .state("gameOver", &SinglePlayerGameManager::gameOver)
      .state("numberOfCollectibleObjectsToSpawn", &SinglePlayerGameManager::numberOfCollectibleObjectsToSpawn)
      .state("collectibleObjectSspnawed", &SinglePlayerGameManager::collectibleObjectSspnawed)
      .state("killstreak", &SinglePlayerGameManager::killstreak)
      .state("currentZone", &SinglePlayerGameManager::currentZone)
      .state("goToNextZone", &SinglePlayerGameManager::goToNextZone)
      .state("m_isCampagin", &SinglePlayerGameManager::m_isCampagin)
      .state("Player", &SinglePlayerGameManager::Player);
  type.method("EndGame", &SinglePlayerGameManager::EndGame)
      .method("Restart", &SinglePlayerGameManager::Restart)
      .method("HideExpForKillPopup", &SinglePlayerGameManager::HideExpForKillPopup)
      .method("SpawnCollectibleObjects", &SinglePlayerGameManager::SpawnCollectibleObjects)
      .method("CloseShop", &SinglePlayerGameManager::CloseShop);
}

void SinglePlayerGameManager::onWake() {
  // In a room this component steps aside before it sets Instance. The offline hit functions test
  // Instance and do nothing without it.
  if (network().inRoom()) return setEnabled(false);
  Instance = this;
  AccountUtility::GuestUnlessSignedIn();
}

void SinglePlayerGameManager::onFirstFrame() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // Must come before dispatchMode, which copies maxAi into the spawner's options. Any type other
  // than Zombies gets the maxH limit.
  if (settings) settings->maxAi = settings->enemyType == enemy_types::Zombies ? settings->maxZ : settings->maxH;
  if (MissionHandler::inCampaign()) {
    m_isCampagin = true;
    nextMap = MissionHandler::m_nextMissionID;
  }
  // Restored before dispatchMode too, as the zone picks the enemy pools and the number to kill.
  if (const Ref<Save> record = Save::Instance) {
    _upgradePoints = record->saved.upgradePoints;
    currentZone = record->saved.currentZone;
    goToNextZone = record->saved.goToNextArea;
  }
  if (const Ref<GameResources> resources = GameResources::instance) resources->setCursorLocked(true);
  // The value equals the one just loaded, so this writes the money line without showing a gain.
  setUpgradePoints(_upgradePoints);
  dispatchMode();
}

// Translates the menu's mode into one the spawner is given: the timed zone mode runs as SpTime,
// the area mode as SpKill and the zone object mode as SpFind. A mode not listed here leaves the
// spawner as it is, and so does a missing spawner or menu.
void SinglePlayerGameManager::dispatchMode() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  const Ref<AiSpawner> spawner = AiSpawner::Instance();
  if (!settings || !spawner) return;
  SpawnerOptions options{.maxAi = settings->maxAi, .enemyType = settings->enemyType};
  const std::string& mode = settings->gameMode;
  if (mode == offline_modes::SpTime || mode == offline_modes::SpClearZoneTime) {
    // MatchTime is in minutes: 5 becomes 300 seconds.
    options.matchTimeInSeconds = settings->MatchTime * 60;
    spawner->SetGameMode(offline_modes::SpTime, options);
  } else if (mode == offline_modes::SpKill) {
    options.aiToKill = settings->zombiesToKill;
    spawner->SetGameMode(mode, options);
  } else if (mode == offline_modes::SpClearArea) {
    // The zone brings its own enemies and its own number to kill. Without a zone or its options,
    // the spawner keeps its pools and the number is 0.
    const Ref<SceneObject> zone = zoneAt(currentZone);
    const Ref<ZoneOptions> zoneOptions = zone ? zone->get<ZoneOptions>() : Ref<ZoneOptions>();
    if (zoneOptions) {
      spawner->zombieAiPool = zoneOptions->zombieAiPool;
      spawner->humanAiPool = zoneOptions->humanAiPool;
    }
    options.aiToKill = zoneOptions ? zoneOptions->numberToSpawn : 0;
    spawner->SetGameMode(offline_modes::SpKill, options);
    // Both counters resume from the same saved number, so no enemy counts as spawned but not yet
    // killed. They are written after SetGameMode, so the saved values are the last ones set here.
    if (const Ref<Save> record = Save::Instance) spawner->aiSpawned = spawner->kills = record->saved.killRemain;
  } else if (mode == offline_modes::SpFind || mode == offline_modes::SpClearZoneObject) {
    spawner->SetGameMode(offline_modes::SpFind, options);
    setUpFindObjects();
  } else if (mode == offline_modes::SpWave) {
    spawner->SetGameMode(mode, options);
  }
}

// Relies on dispatchMode having checked the spawner and the menu, and so does not test them again.
void SinglePlayerGameManager::setUpFindObjects() {
  const Ref<AiSpawner> spawner = AiSpawner::Instance();
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!spawner->findObjectModeUI) return;
  spawner->findObjectModeUI->setActive(true);
  numberOfCollectibleObjectsToSpawn = settings->objectsToFind;
  // A save takes precedence over the menu: its goal replaces objectsToFind, and its count of
  // objects carries on.
  if (const Ref<Save> record = Save::Instance) {
    numberOfCollectibleObjectsToSpawn = record->saved.numberOfCollectibleObjectsToSpawn;
    collectibleObjectSspnawed = record->saved.remainingObjects;
  }
  const std::string goal =
      "Find " + std::to_string(numberOfCollectibleObjectsToSpawn) + " Objects Hidded In Map To Complete Mission.";
  // The goal line is the panel's second child, so the panel needs at least two.
  if (spawner->findObjectModeUI->childCount() > 1) {
    if (const Ref<Text> line = spawner->findObjectModeUI->child(1).get<Text>()) line->setPlainText(goal);
  }
  if (spawner->objectsRemainingText)
    spawner->objectsRemainingText->setPlainText("Object#: " + std::to_string(collectibleObjectSspnawed) + "/" +
                                                std::to_string(numberOfCollectibleObjectsToSpawn));
}

// Changes the money and shows what was gained. Callers pass the new total, not the gain: with 100
// in hand, a reward of 50 arrives as 150 and shows "+$50". Spending, or an unchanged total,
// rewrites the money line without a pop-up.
void SinglePlayerGameManager::setUpgradePoints(int value) {
  if (value > _upgradePoints && expForKillText) {
    std::string gain = "+$" + std::to_string(value - _upgradePoints);
    // Cleared once shown, so that the next body kill is not announced as a headshot.
    if (headshot) {
      gain += "<color=red> HEADSHOT !!!</color>";
      headshot = false;
    }
    // Goes through setText rather than setPlainText because the headshot note carries a colour
    // tag.
    expForKillText->setText(gain);
    expForKillText->object().setActive(true);
    start(WaitForSecondsRealtime(kMoneyPopupSeconds, [this] { HideExpForKillPopup(); }));
  }
  if (upgradePointsText) upgradePointsText->setPlainText("$ " + std::to_string(value));
  // Stored last, since the gain above is worked out from the old total.
  _upgradePoints = value;
}

void SinglePlayerGameManager::HideExpForKillPopup() {
  if (expForKillText) expForKillText->object().setActive(false);
}

TimedSequence SinglePlayerGameManager::WaitForSecondsRealtime(float seconds, std::function<void()> callback) {
  // Waits in whole seconds and rounds up: 2 gives two waits, 2.5 gives three, and 0 or less calls
  // back without waiting. Real seconds keep running when the game's time scale is changed.
  for (int i = 0; static_cast<float>(i) < seconds; ++i) co_await realSeconds(1);
  callback();
}

// Starts the ending as a sequence on this component, so it can spread over several frames after
// the call returns.
void SinglePlayerGameManager::EndGame(bool Won) { start(IeEndGame(Won)); }

void SinglePlayerGameManager::onFrame() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // Without a menu the mode is empty and matches no find mode, so only the Tab key is handled.
  const std::string mode = settings ? settings->gameMode : std::string();
  // In the zone mode, new objects stop once goToNextZone is set, while plain SpFind goes on until
  // the match ends.
  if (mode == offline_modes::SpFind || (mode == offline_modes::SpClearZoneObject && !goToNextZone)) {
    SpawnCollectibleObjects();
    const Ref<AiSpawner> spawner = AiSpawner::Instance();
    if (spawner && spawner->objectsRemainingText) {
      spawner->objectsRemainingText->setPlainText("Object#: " + std::to_string(collectibleObjectSspnawed) + "/" +
                                                  std::to_string(numberOfCollectibleObjectsToSpawn));
    }
  }
  tabStep();
}

// Tab opens the pause menu during play, or leads back to it from the settings. It does not close a
// pause menu that is already shown.
void SinglePlayerGameManager::tabStep() {
  if (!TouchInput::wasPressed(Key::Tab)) return;
  const bool settingsShown = settingsMenu && settingsMenu->isActive();
  const bool endShown = winScreen && winScreen->isActive();
  const Ref<tabmenusp> pause = tabmenusp::Instance;
  // Settings, the end screen and a finished match each rule out opening the pause menu from play.
  if (!settingsShown && !endShown && !gameOver) {
    const bool panelOpen =
        (buyMenu && buyMenu->isActive()) || (buyGunMenu && buyGunMenu->isActive()) || BuyVehicleMenu::anyShown();
    const Ref<ConnectMenu> settings = ConnectMenu::instance;
    const bool zombiePlayer = settings && settings->enemyType == enemy_types::ImZombie;
    // An open shop panel holds the pause menu back, except for a zombie player, for whom the
    // panels are not considered.
    if ((zombiePlayer || !panelOpen) && pause && !pause->object().isActive()) pause->Show();
    return;
  }
  // Reached only with the settings, the end screen or a finished match; of these, only the
  // settings give Tab something to do.
  if (settingsShown && pause) {
    pause->object().setActive(true);
    settingsMenu->setActive(false);
  }
}

void SinglePlayerGameManager::SpawnCollectibleObjects() {
  // One object at a time: the next is placed only when the list of active ones is empty. onFrame
  // calls this on each frame of a find mode, so these tests are what limits it.
  if (gameOver || isSpawningObject || !activeCollectibleObjects.empty() || wonGame) return;
  // Raised before the sequence starts, because placing takes more than a second and the frames in
  // between would each start another.
  isSpawningObject = true;
  start(placeCollectible());
}

// Waits a second, picks a free place and puts a random collectible there. Each way out must lower
// isSpawningObject, or no object would be placed again.
TimedSequence SinglePlayerGameManager::placeCollectible() {
  co_await seconds(1);
  const Ref<SceneObject> start = zoneAt(0);
  // An inactive first zone means that play has moved on, so the places come from the current
  // zone's markers. Otherwise the list set on this component is used.
  if (start && !start->isActive()) {
    if (const Ref<SceneObject> zone = zoneAt(currentZone))
      collectibleObjectsSpawnPoints = markersOfZone<ObjectSpawnPoint>(*zone);
  }
  // Counted after the list may have been replaced, so that the index drawn below fits the list in
  // use.
  const int count = static_cast<int>(collectibleObjectsSpawnPoints.size());
  // With nowhere or nothing to place, the flag is lowered and a later frame tries again.
  if (count == 0 || collectibleObjects.empty()) {
    isSpawningObject = false;
    co_return;
  }
  int index = 0;
  for (;;) {
    // The upper bound is left out, so with 5 places the index runs from 0 to 4.
    index = dice().range(0, count);
    const Vec3 place = collectibleObjectsSpawnPoints.at(index)->position();
    // Entries whose object is gone are skipped, so a place they once held counts as free.
    const bool occupied = std::ranges::any_of(activeCollectibleObjects, [&](const Ref<SceneObject>& item) {
      return item && lengthSquared(item->position() - place) < kSamePlace;
    });
    // Each draw costs a frame, so a run of unlucky draws is spread over time and does not hold up
    // the game. If place 2 was used last, drawing 2 again means another try on the next frame.
    co_await nextFrame();
    // With one place only, the rule against using it twice in a row would wait for ever.
    if (!occupied && (index != lastSpawnPoint || count == 1)) break;
  }
  // Remembered for the next call, so that the following object appears somewhere else.
  lastSpawnPoint = index;
  const Template& chosen = collectibleObjects.at(dice().range(0, static_cast<int>(collectibleObjects.size())));
  activeCollectibleObjects.push_back(instantiate(chosen, collectibleObjectsSpawnPoints.at(index)->position(), Quat{}));
  isSpawningObject = false;
}

// One pair of ears only: a listener that comes in beside the first is taken away. Counted before they are listed, so
// that a step with one listener allocates nothing.
void SinglePlayerGameManager::onPhysicsStep() {
  int listeners = 0;
  // Turns true at the second listener, as two are enough to know that there is work to do.
  searchComponents<AudioListener>([&](AudioListener&) { return ++listeners > 1; });
  if (listeners < 2) return;
  const std::vector<Ref<AudioListener>> all = findAll<AudioListener>();
  // Starts at 1, so the first listener found is the one that stays.
  for (size_t i = 1; i < all.size(); ++i) destroy(Ref<Component>(all[i]));
}

// Loads the current scene anew. What must outlast the load is noted in ConnectMenu and the
// preferences, not in this component.
void SinglePlayerGameManager::Restart() {
  if (GameCamera) GameCamera->setEnabled(true);
  // An old pop-up is closed first, to make room for the loading notice below.
  Feedback::ClosePopup();
  if (const Ref<ConnectMenu> settings = ConnectMenu::instance) {
    settings->isRoomRestarting = true;
    // The wave reached is kept as text under kCurrentWaveDetail; without a spawner the earlier
    // entry stays as it was.
    if (const Ref<AiSpawner> spawner = AiSpawner::Instance())
      settings->lastSpMatchDetail[std::string(kCurrentWaveDetail)] = std::to_string(spawner->currentWave);
  }
  Feedback::ShowPopup("Loading...", Feedback::kNoticeTime);
  scenes().load(scenes().current());
  // Puts time back to its normal pace, so that a match restarted from a pause or slowdown does not
  // begin in it.
  setTimeScale(1);
  // Counts the restart as another match played, and stores the number already raised.
  if (const Ref<Authentication> authentication = Authentication::instance)
    preferences().setInt(account_keys::SpPlayed, ++authentication->MyAccount.spPlayed);
}

void SinglePlayerGameManager::CloseShop() { BuyVehicleMenu::HideShown(); }

}  // namespace kelvard
