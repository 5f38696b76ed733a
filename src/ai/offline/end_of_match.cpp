/*
 * Decides what a finished objective or a defeat leads to. IeEndGame first asks clearsZone: a win
 * with zones left goes to clearZone and the match continues. Otherwise the result is counted and
 * unlocks are granted, the field is cleared after a win, the end panel is filled, and progress is
 * stored and saved. `gameOver` lets that final part run once, and `goToNextZone` does the same for
 * a zone. Both the mode and the enemy type come from the match settings.
 */
#include "ai/menus/mission_handler.h"
#include "ai/menus/singleplayer_screens.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/enemy_types.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/offline/unlocks.h"
#include "ai/zones/zone_root.h"
#include "core/account/account.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "core/services/feedback.h"
#include "match/connect/connect_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/storage/preference_store.h"
#include "player/hud/ammo_display.h"
#include "vehicles/network/vehicle_spawn.h"

// The one end of an offline match: a cleared zone moves on to the next, anything else counts the result, unlocks
// what the win earned, and shows the end panel.

namespace kelvard {
namespace {

constexpr float kBackToMenuSeconds = 10;
const Color kAreaClearColor{1, 0, 0, 1};

std::string settingsMode() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  return settings ? settings->gameMode : std::string();
}

std::string settingsEnemy() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  return settings ? settings->enemyType : std::string();
}

void append(std::string_view key, std::string_view entry) {
  preferences().setString(key, preferences().getString(key) + std::string(entry));
}

/// Experience earned in the match, kept on the device as soon as the match ends.
void storeProgress() {
  const Ref<Authentication> authentication = Authentication::instance;
  if (!authentication) return;
  authentication->PushProgress();
  preferences().setInt(account_keys::Level, authentication->MyAccount.level);
  // Kept as a whole number, so the fraction of the experience is rounded here.
  preferences().setInt(account_keys::Experience, roundToInt(authentication->MyAccount.experience));
}

}  // namespace

bool SinglePlayerGameManager::clearsZone(bool won) {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  // clearZone raises `currentZone` each time. With 3 zones, wins at 0, 1 and 2 clear a zone, and a
  // win at 3 falls through to the real end of the match.
  return won && isZoneMode(settingsMode()) && zones && currentZone != zones->object().childCount();
}

TimedSequence SinglePlayerGameManager::IeEndGame(bool Won) {
  if (clearsZone(Won)) {
    // The spawner reports the win on each physics step while its objective holds. Without this
    // test, one cleared zone would advance `currentZone` again and again.
    if (!goToNextZone) start(clearZone());
    co_return;
  }
  // Set before the panel is shown, because storeBestTime reads it from there.
  wonGame = Won;
  if (gameOver) co_return;
  // Must come before clearTheField, which destroys the player's body: the player leaves the
  // vehicle in here.
  countResult(Won);
  gameOver = true;
  if (wonGame) clearTheField();
  showEndPanel(Won);
  if (const Ref<AiSpawner> spawner = AiSpawner::Instance()) spawner->setEnabled(false);
  if (const Ref<GameResources> resources = GameResources::instance) resources->setCursorLocked(false);
  if (Won) markMissions();
  storeProgress();
  // One save after all the writes, so that the result, best time, missions and progress go
  // together.
  preferences().save();
  if (GameCamera) GameCamera->setEnabled(Won);
  // An empty `nextMap` means there is no map to go on to, so the match closes by itself after the
  // delay.
  if (Won && nextMap.empty()) start(leaveAfterLastMap());
}

// After a win the player's body and the enemies still standing go, so the end panel stands over a quiet scene.
void SinglePlayerGameManager::clearTheField() {
  if (const Ref<AmmoDisplay> display = AmmoDisplay::instance) destroyNow(Ref<SceneObject>(display->object().root()));
  if (const Ref<AiSpawner> spawner = AiSpawner::Instance()) {
    for (const Ref<SceneObject>& enemy : spawner->aiAlive) destroy(enemy);
  }
}

void SinglePlayerGameManager::showEndPanel(bool won) {
  // The end panel stands alone: no notice of the match lingers over it.
  Feedback::ClosePopup();
  if (winScreen) winScreen->setActive(true);
  if (const Ref<tabmenusp> pause = tabmenusp::Instance) pause->object().setActive(false);
  storeBestTime();
  const Ref<SingleplayerWinScreen> panel = SingleplayerWinScreen::Instance;
  if (!panel) return;
  if (const Ref<AiSpawner> spawner = AiSpawner::Instance(); spawner && panel->killsText) {
    spawner->forgetFallen();
    // Worked out from the spawner's lists and not from its `kills`: 25 spawned with 5 still listed
    // gives 20. The fallen are dropped first, or they would count as living.
    const int kills = spawner->aiSpawned - static_cast<int>(spawner->aiAlive.size());
    if (const Ref<Text> line = panel->killsText->get<Text>()) line->setPlainText("Kills: " + std::to_string(kills));
  }
  if (panel->winIon) panel->winIon->setActive(won);
  if (panel->looseIcon) panel->looseIcon->setActive(!won);
}

/// A won campaign mission is done, and the one after it opens.
void SinglePlayerGameManager::markMissions() {
  // Called on a win only. An empty ID means that there is no such mission, so no state is written
  // for it.
  if (!MissionHandler::m_curMissionID.get().empty())
    preferences().setInt("Mission" + MissionHandler::m_curMissionID.get() + "State", 2);
  if (!MissionHandler::m_nextMissionID.get().empty())
    preferences().setInt("Mission" + MissionHandler::m_nextMissionID.get() + "State", 0);
}

TimedSequence SinglePlayerGameManager::leaveAfterLastMap() {
  co_await seconds(kBackToMenuSeconds);
  if (const Ref<tabmenusp> pause = tabmenusp::Instance) pause->start(pause->_IngameDisconnect());
}

TimedSequence SinglePlayerGameManager::clearZone() {
  // Called with the old number, before `currentZone` moves on; from there on, the number means the
  // zone to be entered.
  showZoneCleared(currentZone);
  goToNextZone = true;
  currentZone += 1;
  if (const Ref<PopupInfoMessage> notice = PopupInfoMessage::instance)
    notice->ShowMessage("Area clear! Please proceed to the next area!", kAreaClearColor);
  if (const Ref<SceneObject> next = zoneAt(currentZone)) {
    if (const auto entrance = next->inChildren<OnEnterNewZoneTrigger>(Inactive::Include))
      entrance->object().setActive(true);
  }
  if (const Ref<AiSpawner> spawner = AiSpawner::Instance()) {
    for (const Ref<SceneObject>& enemy : spawner->aiAlive) destroy(enemy);
    // Emptied at once instead of waiting for forgetFallen, so the spawner doesn't take the
    // destroyed enemies for living ones.
    spawner->aiAlive.clear();
  }
  co_return;
}

void SinglePlayerGameManager::countResult(bool won) {
  const Ref<Authentication> authentication = Authentication::instance;
  if (won) {
    if (Audio::instance) Audio::instance->PlaySound(winSound, 1, object().position());
    if (authentication) preferences().setInt(account_keys::SpWin, ++authentication->MyAccount.spWin);
    // Out of the seat before the player's body goes, so that the vehicle is left parked rather than driven by no one.
    VehicleHandler::GetOutAtTheEnd();
    // Campaign wins open missions through markMissions, so the map, mode and enemy unlocks are
    // left to matches outside it.
    if (!MissionHandler::inCampaign()) {
      unlockAfterWin();
    } else if (MissionHandler::m_nextMissionID.get().empty() && unlockedMessage) {
      unlockedMessage->setPlainText("Congratulations you have completed the campagin!");
      unlockedMessage->object().setActive(true);
    }
    return;
  }
  if (const Ref<IngameInterface> screens = IngameInterface::instance) screens->HideCrosshair();
  if (Audio::instance) Audio::instance->PlaySound(looseSound, 1, object().position());
  if (authentication) {
    preferences().setInt(account_keys::SpLose, ++authentication->MyAccount.spLose);
    preferences().setInt("GameLost", ++authentication->MyAccount.gamesLost);
  }
}

void SinglePlayerGameManager::unlockAfterWin() {
  const std::string mode = settingsMode();
  const std::string enemy = settingsEnemy();
  const auto announce = [&](const std::string& text) {
    if (!unlockedMessage) return;
    unlockedMessage->setPlainText(text);
    unlockedMessage->object().setActive(true);
  };
  // Unlocks go up in three stages, and a win grants one at most: the next map of this mode, then
  // the next mode with its first map, and after the last mode the next enemy type.
  if (!nextMap.empty()) return append(unlocks::mapsKey(enemy, mode), ";" + nextMap + ";");
  if (const std::string next = unlocks::nextMode(mode); !next.empty()) {
    const std::string key = unlocks::modesKey(enemy);
    const std::string stored = preferences().getString(key);
    // A mode that is already open ends it here. Going on would overwrite that mode's map list with
    // its first map alone and lose the maps won since.
    if (unlocks::listHas(stored, next)) return;
    announce(unlocks::modeAnnouncement(mode));
    logInfo("Enemy type: {}", enemy);
    logInfo("Next mod: {}", next);
    logInfo("String to set: {}{};", stored, next);
    append(key, next + ";");
    preferences().setString(unlocks::mapsKey(enemy, next), ";" + firstMapName + ";");
    return;
  }
  if (mode != offline_modes::SpWave) return;
  const std::string enemies = preferences().getString(unlocks::kUnlockedEnemies);
  // Zombies open Humans, and Humans open ImZombie. Winning again with a type whose successor is
  // already open changes nothing and announces nothing.
  if (enemy == enemy_types::Zombies && !unlocks::listHas(enemies, enemy_types::Humans)) {
    append(unlocks::kUnlockedEnemies, std::string(enemy_types::Humans) + ";");
    announce("Congratulations you have completed every map for every mode of the zombies enemy type!");
  } else if (enemy == enemy_types::Humans && !unlocks::listHas(enemies, enemy_types::ImZombie)) {
    append(unlocks::kUnlockedEnemies, std::string(enemy_types::ImZombie) + ";");
    announce("Congratulations you have completed every map for every mode of the zombie vs human enemy type!");
  } else if (enemy == enemy_types::ImZombie) {
    announce("Congratulations you have completed every map for every game mode!");
  }
}

// Only a win counts as a time to beat, and the first one stands until a faster win.
void SinglePlayerGameManager::storeBestTime() {
  const std::string mode = settingsMode();
  const Ref<AiSpawner> spawner = AiSpawner::Instance();
  if (!wonGame || !unlocks::keepsBestTime(mode) || !spawner) return;
  // Since `refTime` was moved back by the saved time, a resumed match counts its earlier part too:
  // 90 seconds before the save and 60 after it make 150. That replaces a stored 160 but not a
  // stored 150.
  const int seconds = static_cast<int>(localSeconds() - spawner->refTime);
  const std::string key = unlocks::bestTimeKey(mode);
  if (!preferences().hasKey(key) || seconds < preferences().getInt(key)) preferences().setInt(key, seconds);
}

}  // namespace kelvard
