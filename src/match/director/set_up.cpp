/*
 * Brings the match director from map load to a running match on the local client. On waking it
 * reads the mode and length from the room's properties and resets the local player's own, while
 * the master also writes the room's time base and scores; outside a room it switches itself off. A
 * frame after the first one, a sequence fits team names, loadout, screens and music to the mode,
 * then starts the roster and, by mode, the hunt's first spawn or the zones. The team names must be
 * settled before the screens, which print them. The director's fields, state, methods and remote
 * calls are registered here by name too, and losing or leaving the room is handled at the end.
 */
#include "ai/room/room_enemy_calls.h"
#include "ai/zones/zone_root.h"
#include "core/menus/menu_button.h"
#include "core/services/feedback.h"
#include "core/services/prefs_handler.h"
#include "core/services/scene_names.h"
#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"

namespace kelvard {

// `team_1` and `team_2` are fields of this type, so it needs a description of its own. In an
// online match `teamName` is overwritten twice, in onWake and again in startSequence, so of the
// two it is `spawnPoints` that keeps its described value.
void RoomMultiplayerMenu::AllTeams::describe(Type<AllTeams>& type) {
  type.field("teamName", &AllTeams::teamName).field("spawnPoints", &AllTeams::spawnPoints);
}

// Splits the members in two: `field` takes the scene references, assets and tuning values, `state`
// takes what changes while the match runs. Members such as `playerData`, `allPlayers` and
// `ActiveVehicles` are in neither list, so a new member has to be added here by hand if it is to
// be described.
void RoomMultiplayerMenu::describe(Type<RoomMultiplayerMenu>& type) {
  type.field("myGun", &RoomMultiplayerMenu::myGun)
      .field("myGunName", &RoomMultiplayerMenu::myGunName)
      .field("grenadeCountText", &RoomMultiplayerMenu::grenadeCountText)
      .field("ammoText", &RoomMultiplayerMenu::ammoText)
      .field("healthText", &RoomMultiplayerMenu::healthText)
      .field("healthRegenCountdown", &RoomMultiplayerMenu::healthRegenCountdown)
      .field("rankUpText", &RoomMultiplayerMenu::rankUpText)
      .field("canvas", &RoomMultiplayerMenu::canvas)
      .field("floatingDamageTextTemplate", &RoomMultiplayerMenu::floatingDamageTextTemplate)
      .field("buyMenu", &RoomMultiplayerMenu::buyMenu)
      .field("buyGunMenu", &RoomMultiplayerMenu::buyGunMenu)
      .field("buggyObject", &RoomMultiplayerMenu::buggyObject)
      .field("roomCamera", &RoomMultiplayerMenu::roomCamera)
      .field("nextMap", &RoomMultiplayerMenu::nextMap)
      .field("gunGameWeapons", &RoomMultiplayerMenu::gunGameWeapons)
      .field("soldierZmBegin", &RoomMultiplayerMenu::soldierZmBegin)
      .field("zombieLastTime", &RoomMultiplayerMenu::zombieLastTime)
      .field("propHuntBegin", &RoomMultiplayerMenu::propHuntBegin)
      .field("popup", &RoomMultiplayerMenu::popup)
      .field("humanPopup", &RoomMultiplayerMenu::humanPopup)
      .field("objectInteractionText", &RoomMultiplayerMenu::objectInteractionText)
      .field("defaultObjectsToFind", &RoomMultiplayerMenu::defaultObjectsToFind)
      .field("collectibleObjectsSpawnPoints", &RoomMultiplayerMenu::collectibleObjectsSpawnPoints)
      .field("collectibleObjects", &RoomMultiplayerMenu::collectibleObjects)
      .field("objectsRemainingText", &RoomMultiplayerMenu::objectsRemainingText)
      .field("interactionText", &RoomMultiplayerMenu::interactionText)
      .field("interactionDistance", &RoomMultiplayerMenu::interactionDistance)
      .field("team_1", &RoomMultiplayerMenu::team_1)
      .field("team_2", &RoomMultiplayerMenu::team_2)
      .field("freeSpawnPoints", &RoomMultiplayerMenu::freeSpawnPoints)
      .field("WaveZombiesSpawnPoints", &RoomMultiplayerMenu::WaveZombiesSpawnPoints)
      .field("respawnTexts", &RoomMultiplayerMenu::respawnTexts)
      .field("team_1_Color", &RoomMultiplayerMenu::team_1_Color)
      .field("team_2_Color", &RoomMultiplayerMenu::team_2_Color)
      .field("waveMultiplayerWinSound", &RoomMultiplayerMenu::waveMultiplayerWinSound)
      .field("waveMultiplayerLoseSound", &RoomMultiplayerMenu::waveMultiplayerLoseSound)
      .field("zombiesMusic", &RoomMultiplayerMenu::zombiesMusic)
      .field("propHuntMusic", &RoomMultiplayerMenu::propHuntMusic)
      .field("findObjectMusic", &RoomMultiplayerMenu::findObjectMusic)
      .field("youVsZombieMusic", &RoomMultiplayerMenu::youVsZombieMusic)
      .field("youVsSoldierMusic", &RoomMultiplayerMenu::youVsSoldierMusic)
      .field("autoKillTime", &RoomMultiplayerMenu::autoKillTime)
      .field("nextZoneStartsInText", &RoomMultiplayerMenu::nextZoneStartsInText)
      .field("zoneHud", &RoomMultiplayerMenu::zoneHud)
      .field("zoneText", &RoomMultiplayerMenu::zoneText)
      .field("zoneKillsText", &RoomMultiplayerMenu::zoneKillsText)
      .field("restartingMapText", &RoomMultiplayerMenu::restartingMapText)
      .field("zombieAiPool", &RoomMultiplayerMenu::zombieAiPool)
      .field("humansAiPool", &RoomMultiplayerMenu::humansAiPool)
      .field("aiSpawnPoints", &RoomMultiplayerMenu::aiSpawnPoints)
      .field("limitAiInYouVsBots", &RoomMultiplayerMenu::limitAiInYouVsBots)
      .field("timeBetweenAiSpawns", &RoomMultiplayerMenu::timeBetweenAiSpawns)
      .field("zoneMusic", &RoomMultiplayerMenu::zoneMusic);
  // Several of these are filled from the room or the scene on waking, among them `gameMode`,
  // `roundDuration`, `referenceTime`, `enableHelper` and `allSpawnPoints`, so a starting value for
  // them would not survive in an online match.
  type.state("floaters", &RoomMultiplayerMenu::floaters)
      .state("enableHelper", &RoomMultiplayerMenu::enableHelper)
      .state("currentGun", &RoomMultiplayerMenu::currentGun)
      .state("isPaused", &RoomMultiplayerMenu::isPaused)
      .state("gameOver", &RoomMultiplayerMenu::gameOver)
      .state("roundEnded", &RoomMultiplayerMenu::roundEnded)
      .state("delayAction", &RoomMultiplayerMenu::delayAction)
      .state("hasSpawned", &RoomMultiplayerMenu::hasSpawned)
      .state("Player", &RoomMultiplayerMenu::Player)
      .state("gameMode", &RoomMultiplayerMenu::gameMode)
      .state("roundDuration", &RoomMultiplayerMenu::roundDuration)
      .state("referenceTime", &RoomMultiplayerMenu::referenceTime)
      .state("currentRoundTime", &RoomMultiplayerMenu::currentRoundTime)
      .state("niceTime", &RoomMultiplayerMenu::niceTime)
      .state("team1Score", &RoomMultiplayerMenu::team1Score)
      .state("team2Score", &RoomMultiplayerMenu::team2Score)
      .state("team1Count", &RoomMultiplayerMenu::team1Count)
      .state("team2Count", &RoomMultiplayerMenu::team2Count)
      .state("_team1Count", &RoomMultiplayerMenu::_team1Count)
      .state("_team2Count", &RoomMultiplayerMenu::_team2Count)
      .state("leadingPlayer", &RoomMultiplayerMenu::leadingPlayer)
      .state("allSpawnPoints", &RoomMultiplayerMenu::allSpawnPoints)
      .state("warmupJustEnded", &RoomMultiplayerMenu::warmupJustEnded)
      .state("chooseNewZombieOnce", &RoomMultiplayerMenu::chooseNewZombieOnce)
      .state("zombifyNextSpawner", &RoomMultiplayerMenu::zombifyNextSpawner)
      .state("isNoHumans", &RoomMultiplayerMenu::isNoHumans)
      .state("doomsday", &RoomMultiplayerMenu::doomsday)
      .state("numberOfCollectibleObjectsToSpawn", &RoomMultiplayerMenu::numberOfCollectibleObjectsToSpawn)
      .state("collectibleObjectsPickedup", &RoomMultiplayerMenu::collectibleObjectsPickedup)
      .state("activeCollectibleObjects", &RoomMultiplayerMenu::activeCollectibleObjects)
      .state("currentZone", &RoomMultiplayerMenu::currentZone)
      .state("goToNextZone", &RoomMultiplayerMenu::goToNextZone)
      .state("aiToKill", &RoomMultiplayerMenu::aiToKill)
      .state("kills", &RoomMultiplayerMenu::kills)
      .state("aiSpawned", &RoomMultiplayerMenu::aiSpawned)
      .state("isSpawing", &RoomMultiplayerMenu::isSpawing);
  // The names are string literals, independent of the C++ identifiers: renaming a method leaves
  // its registered name as it was, and whoever looks it up by name must be kept in step by hand.
  type.method("SpawnPlayer", &RoomMultiplayerMenu::SpawnPlayer)
      .method("SwapTeams", &RoomMultiplayerMenu::SwapTeams)
      .method("JoinTeam", &RoomMultiplayerMenu::JoinTeam)
      .method("ContinueAsHuman", &RoomMultiplayerMenu::ContinueAsHuman)
      .method("ContinueAsZombie", &RoomMultiplayerMenu::ContinueAsZombie)
      .method("ContinueToWeaponsHuman", &RoomMultiplayerMenu::ContinueToWeaponsHuman)
      .method("RequestSpawnPlayer", &RoomMultiplayerMenu::RequestSpawnPlayer)
      .method("RespawnAfter30Seconds", &RoomMultiplayerMenu::RespawnAfter30Seconds)
      .method("UnlockMovementResumeGame", &RoomMultiplayerMenu::UnlockMovementResumeGame)
      .method("SetCursorLocked", &RoomMultiplayerMenu::SetCursorLocked)
      .method("GameOverGunGame", &RoomMultiplayerMenu::GameOverGunGame)
      .method("GameOverFindObject", &RoomMultiplayerMenu::GameOverFindObject)
      .method("EndPropHunt", &RoomMultiplayerMenu::EndPropHunt)
      .method("PickUpLookedAt", &RoomMultiplayerMenu::PickUpLookedAt)
      .method("Restart", &RoomMultiplayerMenu::Restart)
      .method("GameOver", &RoomMultiplayerMenu::GameOver);
  // Anybody may ask for a team or announce a result they decided; only the master hands out teams and times.
  type.remoteCall(calls::RequestSpawnPlayer, &RoomMultiplayerMenu::_RequestSpawnPlayer, Caller::Anyone)
      .remoteCall(calls::SpawnPlayer, &RoomMultiplayerMenu::_SpawnPlayer, Caller::Master)
      .remoteCall(calls::SyncTeamCountValues, &RoomMultiplayerMenu::_SyncTeamCountValues, Caller::Master)
      .remoteCall(calls::SyncRefTime, &RoomMultiplayerMenu::_SyncRefTime, Caller::Master)
      .remoteCall(calls::End, &RoomMultiplayerMenu::End, Caller::Master)
      .remoteCall(calls::NewGameOver, &RoomMultiplayerMenu::NewGameOver, Caller::Anyone)
      .remoteCall(calls::GameOverGunGameRPC, &RoomMultiplayerMenu::GameOverGunGameRPC, Caller::Anyone)
      .remoteCall(calls::GameOverFindObjectRPC, &RoomMultiplayerMenu::GameOverFindObjectRPC, Caller::Anyone)
      .remoteCall(calls::EndPropHunt, &RoomMultiplayerMenu::_EndPropHunt, Caller::Anyone)
      .remoteCall(calls::Zombify, &RoomMultiplayerMenu::Zombify, Caller::Master)
      .remoteCall(calls::ZombifyNext, &RoomMultiplayerMenu::ZombifyNext, Caller::Anyone)
      .remoteCall(calls::SetChooseZombie, &RoomMultiplayerMenu::_SetChooseZombie, Caller::Master)
      .remoteCall(calls::UpdateDoomsday, &RoomMultiplayerMenu::_UpdateDoomsday, Caller::Anyone)
      .remoteCall(calls::ShowPopup, &RoomMultiplayerMenu::ShowPopup, Caller::Anyone)
      .remoteCall(calls::GameOverRMM, &RoomMultiplayerMenu::GameOverRMM, Caller::Anyone)
      .remoteCall(calls::PlayerDied, &RoomMultiplayerMenu::PlayerDied, Caller::Anyone)
      .remoteCall(calls::StartZone, &RoomMultiplayerMenu::_StartZone, Caller::Anyone)
      .remoteCall(calls::SetGoToNextZone, &RoomMultiplayerMenu::_SetGoToNextZone, Caller::Master)
      .remoteCall(calls::SetCurrentZone, &RoomMultiplayerMenu::_SetCurrentZone, Caller::Master)
      .remoteCall(calls::SetKills, &RoomMultiplayerMenu::_SetKills, Caller::Master)
      .remoteCall(calls::AddPlayerToZone, &RoomMultiplayerMenu::_AddPlayerToZone, Caller::Anyone)
      .remoteCall(calls::ClearPlayerInZoneList, &RoomMultiplayerMenu::_ClearPlayerInZoneList, Caller::Anyone)
      .remoteCall(calls::PlayerKilledAi, &RoomMultiplayerMenu::PlayerKilledAi, Caller::Anyone);
}

// Reads the property afresh on each call, so it follows a team change without a cached copy. From
// onWake until the player joins a side it gives the spectators' name. Copy the result before
// writing "TeamName" if the old team is still needed afterwards.
const std::string& RoomMultiplayerMenu::localTeam() const {
  return network().playerProperties().getString(key::TeamName);
}

void RoomMultiplayerMenu::onWake() {
  // Set before the room check, so that an offline match can still reach the spawn points through a
  // director that is switched off.
  instance = this;
  refreshRunTime();
  if (!network().inRoom()) {
    setEnabled(false);  // an offline match: its driver uses the spawn points
    return;
  }
  RoomProperties& room = network().roomProperties();
  network().resumeQueue();
  // The player arrives without a body, so weapon input is held off from the start.
  isPaused = true;
  enableHelper = findWithTag("EnableHelper");
  // Provisional names: startSequence replaces both with those of the mode's rule a frame after the
  // first one. Nothing that runs earlier should keep them.
  team_1.teamName = team::Orva;
  team_2.teamName = team::Mercenary;
  roundDuration = room.getInt(key::RoundDuration);
  gameMode = room.getString(key::GameMode);
  // The hunt reuses the infection warm-up field for its hiding time, so one field holds the
  // warm-up of either mode. With the default `propHuntBegin` of 1, `soldierZmBegin` becomes 1
  // minute.
  if (gameMode == modes::PropHunt) soldierZmBegin = propHuntBegin;
  numberOfCollectibleObjectsToSpawn = room.getInt(key::ObjectsToSpawn);
  // Zero and negative numbers both fall back to the map's default: a room with 0 asks for 3
  // objects unless the map sets another `defaultObjectsToFind`. Later code can rely on the room's
  // number being replaced whenever it is not positive.
  if (numberOfCollectibleObjectsToSpawn <= 0) numberOfCollectibleObjectsToSpawn = defaultObjectsToFind;

  PlayerProperties& own = network().playerProperties();
  // Each client resets its own properties and nobody else's. Starting as a spectator keeps the
  // player out of the roster until a side is joined, and zeroing kills and deaths here makes a
  // restarted map begin from nothing.
  own.set(key::TeamName, std::string(team::Spectators));
  own.set(key::Kills, 0);
  own.set(key::Deaths, 0);
  // One writer for the shared values: if every client ran this branch, somebody joining at 3 to 2
  // would set both scores back to 0 and restart the clock for the room. The others take over the
  // time base that the master stored, so that all measure the round from the same network second.
  if (network().isMasterClient()) {
    referenceTime = static_cast<float>(network().time());
    room.set(key::RefTime, referenceTime);
    room.set(key::Team1Score, 0);
    room.set(key::Team2Score, 0);
  } else {
    referenceTime = room.getFloat(key::RefTime);
  }
  // The map's free points win; the teams' points are joined only when there are none. Team one's
  // come first: with 4 and 5 points, indices 0 to 3 are team one's and 4 to 8 are team two's. Code
  // that tells the sides apart by index depends on this order.
  allSpawnPoints = freeSpawnPoints;
  if (allSpawnPoints.empty()) {
    allSpawnPoints = team_1.spawnPoints;
    allSpawnPoints.insert(allSpawnPoints.end(), team_2.spawnPoints.begin(), team_2.spawnPoints.end());
  }
  if (roomCamera) roomCamera->setActive(true);
  if (gameMode == modes::ClearArea) hideLaterZones();
}

// Starts at child 1, so child 0 keeps the state that the scene gave it: of four children, 1, 2 and
// 3 are hidden. The current zone is among them and is switched on again in showScreensForMode. A
// map without a zone root is left as it is.
void RoomMultiplayerMenu::hideLaterZones() {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  if (!zones) return;
  for (int i = 1; i < zones->object().childCount(); ++i) zones->object().child(i).setActive(false);
}

void RoomMultiplayerMenu::onFirstFrame() { start(startSequence()); }

TimedSequence RoomMultiplayerMenu::startSequence() {
  // Everything below runs a frame late, which gives the scene's other objects time to set up, such
  // as the one behind `IngameInterface::instance`. Until then the values from onWake are in force.
  co_await nextFrame();
  // Without a stored value the built-in 2.8 stays. `sens` is static, so it is shared rather than
  // kept for each director.
  if (preferences().hasKey("sens")) sens = preferences().getFloat("sens");
  network().playerProperties().set(key::Ping, network().ping());
  applyModeLoadout();
  // The rule's names must be in place before the next call, because the join buttons are labelled
  // from them. They are also the "TeamName" values that isTeamOne compares with, so labels and
  // team membership change together.
  const ModeRule& rule = modeRule(gameMode);
  team_1.teamName = rule.teamOne;
  team_2.teamName = rule.teamTwo;
  showScreensForMode();
  playModeMusic();
  announceEnemies();
  if (Ref<IngameInterface> screens = IngameInterface::instance; screens && screens->ScoreBoard) {
    screens->ScoreBoard->TeamAName->setPlainText(team_1.teamName);
    screens->ScoreBoard->TeamBName->setPlainText(team_2.teamName);
  }
  network().room().setVisible(true);
  if (gameMode == modes::PropHunt) start(propHuntFirstSpawn());
  // More than the scoreboard depends on this: the sequence also clears `delayAction`, and while
  // that is set no match clock runs.
  start(rosterSequence());
  noteMatchSettings();
  if (gameMode == modes::ClearArea) startZoneMap();
}

// Without an interface this returns at once, which also skips the zone switch and the "FindObject"
// notice further down. The single widgets are checked one by one, so a map may leave some of them
// out.
void RoomMultiplayerMenu::showScreensForMode() {
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (!screens) return;
  const bool teams = isTeamMode(gameMode);
  // Exactly one of the two panels fits most modes, but "GunGame" gets neither: it is no team mode,
  // and the second condition leaves it out of the free-for-all panel.
  if (screens->TimeAndScoresTDM) screens->TimeAndScoresTDM->setActive(teams);
  if (screens->TimeAndScoresDM) screens->TimeAndScoresDM->setActive(!teams && gameMode != modes::GunGame);
  if (gameMode == modes::Zombies || gameMode == modes::PropHunt) {
    // Nobody picks a side here: the one button plays, on the side that the rules give, and the other side's
    // character button would dress a body that this side never wears.
    if (screens->TeamBJoin) {
      // Hides the whole row if the button sits in one, otherwise just the button, so that no empty
      // row is left behind.
      const Ref<SceneObject> row = screens->TeamBJoin->parent();
      (row ? row : screens->TeamBJoin)->setActive(false);
    }
    if (screens->TeamAJoin) {
      // The press now takes the resume path instead of choosing team one, which leaves the side to
      // the rules; see SideOnResume.
      if (Ref<MenuButton> button = screens->TeamAJoin->get<MenuButton>()) button->action = ButtonAction::IngameResume;
      if (Ref<Text> label = screens->TeamAJoin->inChildren<Text>()) label->setText("Join the fight");
    }
  } else {
    // Pairs each button with a pointer to its team, so the label shows the name that the rule has
    // just set. A missing button is passed over without affecting the other.
    for (const auto& [button, team] :
         {std::pair{screens->TeamAJoin, &team_1}, std::pair{screens->TeamBJoin, &team_2}}) {
      if (!button) continue;
      if (Ref<Text> label = button->inChildren<Text>()) label->setPlainText("Join " + team->teamName);
    }
  }
  // Set in both directions, so a text left visible in the scene is switched off in the other
  // modes.
  if (objectsRemainingText) objectsRemainingText->object().setActive(gameMode == modes::FindObject);
  if (screens->dmScoreboardTitle) {
    // The co-operative modes' single list is a squad, not every one for themselves.
    const std::pair<std::string_view, std::string_view> titles[] = {
        {modes::WaveZombies, "Wave zombies"},
        {modes::ClearArea, "Clear the area together"},
        {modes::YouVsZombie, "Together against the zombies"},
        {modes::YouVsSoldier, "Together against the soldiers"},
    };
    // A mode without a row here keeps the title that the scene came with.
    for (const auto& [mode, title] : titles) {
      if (gameMode == mode) screens->dmScoreboardTitle->setText(std::string(title));
    }
  }
  if (gameMode == modes::ClearArea) {
    // Switches the zone before the current one off and the current one on, undoing hideLaterZones
    // for that one zone. With `currentZone` at its initial 1, index 0 goes off and index 1 comes
    // on.
    if (const Ref<SceneObject> before = zoneAt(currentZone - 1)) before->setActive(false);
    if (const Ref<SceneObject> area = currentZoneObject()) area->setActive(true);
  }
  if (gameMode == modes::FindObject) {
    Feedback::ShowPopup(
        fmt::format("Find {} Objects Hidded In Map To Complete Mission.", numberOfCollectibleObjectsToSpawn), 4);
  }
  if (gameMode == modes::PropHunt) return;  // the first spawn places everybody
  screens->SetScreen(IngameInterface::Scoreboard);
}

void RoomMultiplayerMenu::playModeMusic() {
  // The wave mode's music comes with each wave, the zones' with each zone; the other modes have a loop of their own.
  const std::pair<std::string_view, const Asset<AudioClip>*> byMode[] = {
      {modes::Zombies, &zombiesMusic},           {modes::PropHunt, &propHuntMusic},
      {modes::FindObject, &findObjectMusic},     {modes::YouVsZombie, &youVsZombieMusic},
      {modes::YouVsSoldier, &youVsSoldierMusic},
  };
  // The table holds pointers to the assets, so building it copies no clip. The mode is compared as
  // a view, with the first part of each row as the key.
  const auto entry = std::ranges::find(byMode, std::string_view(gameMode), [](const auto& row) { return row.first; });
  const Ref<AudioSource> music = get<AudioSource>();
  // The test for the table's end has to come first, because `entry->second` may be read only when
  // a row was found. A mode without a row, an object without a sound source and an unset clip all
  // end here, leaving the source untouched.
  if (entry == std::end(byMode) || !music || !*entry->second) return;
  music->clip = *entry->second;
  music->loop = true;
  music->play();
}

// Takes one snapshot of the players already on a side, for somebody who enters a running match. It
// does not repeat, so later joiners and later scores have to reach `playerData` by another way.
TimedSequence RoomMultiplayerMenu::rosterSequence() {
  // Cleared before the wait, so the clocks are not held back by the second that the roster takes.
  delayAction = false;
  // Clients that load together write their properties in onWake; the pause gives those changes
  // time to arrive before they are read.
  co_await seconds(1);
  for (const NetworkPlayer& player : network().players()) {
    const PlayerProperties& properties = player.properties();
    const std::string& teamName = properties.getString(key::TeamName);
    // Skips players whose team has not been written, those still spectating, and names that
    // already have a row, so a row made during the wait is not replaced by this snapshot. With two
    // players on sides and one spectating, two rows are added.
    if (teamName.empty() || teamName == team::Spectators || playerData.contains(player.nickName())) continue;
    // The nick name is both the map's key and the row's first value. A player who has published no
    // level counts as level 1.
    playerData.try_emplace(player.nickName(), player.nickName(), teamName, properties.getInt(key::Kills),
                           properties.getInt(key::Deaths), properties.getInt(key::Level, 1),
                           properties.getInt(key::Ping));
  }
}

// Restores normal speed and takes the cursor back for looking around. `isPaused` is not written in
// this body, so a caller that closes a menu has to see to that flag as well.
void RoomMultiplayerMenu::UnlockMovementResumeGame() {
  setTimeScale(1);
  SetCursorLocked(true);
}

// The cause is ignored: whatever ended the connection, the player goes back to the lobby. The
// pause flag is cleared before the scene change starts.
void RoomMultiplayerMenu::onDisconnected(DisconnectCause) {
  logInfo("Disconnected from the room service");
  isPaused = false;
  start(LoadMap(std::string(scene_names::Lobby)));
}

// Loads no scene, unlike a disconnection. The room camera is switched on because the view can no
// longer rely on a local body.
void RoomMultiplayerMenu::onLeftRoom() {
  isPaused = false;
  if (roomCamera) roomCamera->setActive(true);
}

}  // namespace kelvard
