#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "match/director/mode_rules.h"
#include "match/scoreboard/player_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/net/network_component.h"
#include "platform/scene/objects.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "vehicles/network/vehicle_kind.h"

namespace kelvard {

/// The room match director: one on each map scene, on the object tagged "Network" beside the kill feed. It holds the
/// match's shared state, spawns the local player's body, runs the clock and the results, and restarts the map. A
/// present, switched-on director means that an online match is running.
///
/// Its sources are by topic: set_up.cpp (map load, start sequence), spawning.cpp (teams and bodies), main_loop.cpp
/// (each physics step, the GUI pass), results.cpp and restart.cpp.
class RoomMultiplayerMenu final : public NetworkComponent {
 public:
  /// One side of the match.
  struct AllTeams {
    std::string teamName;  // the label, and the value of the players' "TeamName"
    std::vector<Ref<SceneObject>> spawnPoints;

    static void describe(Type<AllTeams>& type);
  };

  static inline Static<Ref<RoomMultiplayerMenu>> instance;
  /// Look sensitivity, read by the mouse look; "sens" in the preferences overrides it.
  static inline Static<float> sens{2.8f};

  // Head-up display, written by the weapons and the damage code.
  Ref<Image> myGun;  // its parent is the weapon panel, shown at every spawn
  Ref<Text> myGunName;
  Ref<Text> grenadeCountText, ammoText;
  Ref<Text> healthText;
  Ref<SceneObject> healthRegenCountdown;
  Ref<SceneObject> rankUpText;  // rank-up and ladder-step banner
  Ref<SceneObject> canvas;      // floating texts are parented to it
  Template floatingDamageTextTemplate;
  std::vector<Ref<SceneObject>> floaters;  // the live floating texts, at most 3
  Ref<SceneObject> buyMenu, buyGunMenu;
  /// Shown exactly while the local player has a body.
  std::vector<Ref<SceneObject>> buggyObject;
  Ref<SceneObject> roomCamera;          // shown while the local player has no body
  Ref<SceneObject> enableHelper;        // the object tagged "EnableHelper", activated at every spawn
  std::vector<Ref<Text>> respawnTexts;  // the wave mode's respawn countdown

  /// The scene that a campaign restart loads; a restart writes the current one to "MapName" otherwise.
  std::string nextMap;
  /// The "GunGame" ladder: indices into the weapon catalogue, and the local player's step on it.
  std::vector<int> gunGameWeapons{1};
  int currentGun = 0;
  float soldierZmBegin = 0;  // warm-up, minutes
  float zombieLastTime = 0;  // minutes the zombies wait for a human to come back
  float propHuntBegin = 1;   // the hiding time of "PropHunt", minutes

  // Infection and hunt notices.
  Ref<SceneObject> popup;                  // the zombies wait for a human: its first text counts down
  Ref<Text> humanPopup;                    // the local player has become a seeker
  Ref<SceneObject> objectInteractionText;  // a hint line; the props' hiding clock

  AllTeams team_1, team_2;
  /// Where free-for-all players start; without any, at the teams' points.
  std::vector<Ref<SceneObject>> freeSpawnPoints;
  /// Where the survivors of the wave mode start; without any, at team one's points.
  std::vector<Ref<SceneObject>> WaveZombiesSpawnPoints;
  ThemeColor team_1_Color{Color{1, 0.92156863f, 0.015686275f, 1}};
  ThemeColor team_2_Color{Color{1, 0, 0, 1}};
  Asset<AudioClip> waveMultiplayerWinSound, waveMultiplayerLoseSound;

  // Match state.
  bool isPaused = false;    // a match menu is open: weapon input does nothing
  bool gameOver = false;    // the result is decided
  bool roundEnded = false;  // the result is shown and the restart runs
  bool delayAction = true;  // until the start sequence runs, no clock runs
  bool hasSpawned = false;
  Ref<SceneObject> Player;  // the local player's body
  std::string gameMode;
  /// Whether an empty car or tank of the other side may be taken; without it only one's own side's.
  bool AllowVehicleStealing = true;
  /// A vehicle of each kind that a player has out; another of the same kind cannot be taken while it stands.
  std::vector<VehicleKind> ActiveVehicles;
  void RemoveActiveVehicle(const std::string& kindName) {
    std::erase_if(ActiveVehicles, [&](const VehicleKind& kind) { return kind.name == kindName; });
  }
  int roundDuration = 0;    // minutes
  float referenceTime = 0;  // network seconds
  float currentRoundTime = 0;
  std::string niceTime;
  int team1Score = 0, team2Score = 0;
  int team1Count = 0, team2Count = 0;    // players whose "TeamName" is each team's
  int _team1Count = 0, _team2Count = 0;  // players the master has sent to each team
  std::string leadingPlayer;
  std::vector<NetworkPlayer> allPlayers;         // by kills, most first
  std::vector<Ref<SceneObject>> allSpawnPoints;  // the free-for-all points, or team one's then team two's

  // "FindObject": the objects to find, where they may lie, and the local player's finds.
  int numberOfCollectibleObjectsToSpawn = 0;
  int defaultObjectsToFind = 3;  // for a room that names no number
  int collectibleObjectsPickedup = 0;
  int lastSpawnPoint = -1;
  std::vector<Ref<SceneObject>> collectibleObjectsSpawnPoints;
  std::vector<Template> collectibleObjects;
  std::vector<Ref<SceneObject>> activeCollectibleObjects;
  bool isSpawningObject = false;
  Ref<Text> objectsRemainingText;
  Ref<Text> interactionText;  // "PRESS E TO PICK UP"; its parent is the button that touch presses
  float interactionDistance = 4;

  // Room enemies: in the modes that have them, the master keeps their numbers up to the room's limits.
  std::vector<Template> zombieAiPool, humansAiPool;
  std::vector<Ref<SceneObject>> aiSpawnPoints;  // in the duels with enemies, team two's points instead
  int limitAiInYouVsBots = 25;                  // the most enemies of a duel, however many play
  float timeBetweenAiSpawns = 5;                // seconds an enemy waits at its point before it comes in
  bool isSpawing = false;                       // a spawn that holds back the next is under way
  std::vector<Template> aiPool;                 // the kinds that the running spawn draws from
  // Each mode's loop, played on this object's sound source.
  Asset<AudioClip> zombiesMusic, propHuntMusic, findObjectMusic, youVsZombieMusic, youVsSoldierMusic;
  // "ClearArea": the zones of the map one after another. Every change goes out buffered from the master.
  int autoKillTime = 60;      // seconds to reach the next zone
  int currentZone = 1;        // a child index of the zone root
  bool goToNextZone = false;  // the zone is cleared and the players must move on
  int aiToKill = 999;         // the zone's quota; none until the zone starts
  int kills = 0;              // enemy kills in the zone
  int aiSpawned = 0;          // enemies made for the zone
  Ref<Text> nextZoneStartsInText;
  Ref<SceneObject> zoneHud;  // the zone panel: `zoneText` and `zoneKillsText`
  Ref<Text> zoneText, zoneKillsText;
  Ref<Text> restartingMapText;  // the line of the map's end
  Asset<AudioClip> zoneMusic;   // loops on this object while a zone's enemies come
  RunningSequence StartNextZoneTimeSequence;

  // Infection and hunt state.
  bool warmupJustEnded = false;
  bool chooseNewZombieOnce = false;  // the first zombie or seeker has been chosen
  bool zombifyNextSpawner = false;   // the next to join goes to the other side
  bool isNoHumans = false;
  float doomsday = 0;  // match seconds at which the zombies found themselves alone
  bool x = false;      // the seeker has been picked again
  bool y = false;      // patient zero has been picked again
  /// Scoreboard rows by nick name.
  std::map<std::string, PlayerData> playerData;

  static void describe(Type<RoomMultiplayerMenu>& type);

  // Teams and spawning.
  void SpawnPlayer(std::string teamName);
  void SwapTeams(std::string teamName);
  /// The join steps: spawn, announce, and fall back to writing the team when no body came.
  void JoinTeam(std::string teamName);
  void ContinueAsHuman();
  void ContinueAsZombie();
  /// Joins the survivors, in the wave mode only.
  void ContinueToWeaponsHuman();
  bool IsDisbalanced(const std::string& teamName) const;
  void RequestSpawnPlayer();
  void SyncTeamCountValues();
  TimedSequence RespawnAfter30Seconds();
  void UnlockMovementResumeGame();
  void SetCursorLocked(bool isLocked);

  // Infection and hunt.
  void SetChooseZombie(bool value);
  void UpdateDoomsday(bool noHumans, std::optional<float> since = std::nullopt);
  /// The side that the first "Back to the match" of an infection or hunt map joins.
  std::string SideOnResume();

  // Zones.
  void StartZone(int zone);
  void SetGoToNextZone(bool value);
  void SetCurrentZone(int value);
  void SetKills(int value);
  void AddPlayerToZone(std::string nick);
  void ClearPlayerInZoneList();
  /// The countdown to the next zone, on the local player's auto-kill.
  TimedSequence StartNextZoneTime();
  /// The zone that `currentZone` names; none past the last.
  Ref<SceneObject> currentZoneObject() const;
  bool isLastZone() const;
  /// The current zone's quota of kills, which is also the number of its enemies.
  int zoneQuota() const;
  /// The local player has reached the next zone in time.
  void stopAutoKill();

  // Results and restart.
  /// The room has lost: no human is left.
  void GameOver();
  void ShowGameOverUIWave(bool won);
  void EndPropHunt();
  void GameOverGunGame();
  void GameOverFindObject();
  /// The pick-up prompt's button: takes the object that the local player looks at.
  void PickUpLookedAt();
  TimedSequence Restart(float time);

  /// Whether this player is on team one, the side that takes `team_1`'s column in every table.
  bool isTeamOne(std::string_view teamName) const { return teamName == team_1.teamName; }
  /// The local player's "TeamName".
  const std::string& localTeam() const;
  /// The loadout that every player of a money mode starts with.
  void applyStarterKit();
  /// Hands out the weapon of the current "GunGame" step.
  void applyLadderStep();
  /// The local body takes up the loadout again.
  void reloadWeapons();
  /// The room's kill limit.
  int maxKills() const;

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onGui() override;
  void onFrame() override;
  void onDisconnected(DisconnectCause cause) override;
  void onLeftRoom() override;
  void onPlayerLeft(const NetworkPlayer& player) override;
  void onMasterClientSwitched(const NetworkPlayer& newMaster) override;

  TimedSequence startSequence();
  TimedSequence rosterSequence();
  void showScreensForMode();
  /// Until the squad reaches them, the zones after the start are hidden.
  void hideLaterZones();
  /// The weapons that the mode hands out; the others keep the player's loadout.
  void applyModeLoadout();
  /// Tells the match settings the room's limits.
  void noteMatchSettings();
  /// The auto-run delay in force becomes the stored one.
  static void refreshRunTime();
  int accountLevel() const;
  /// The character of a side's body: the stored choice, or the team's default.
  std::string chosenCharacter(Body body) const;

  Ref<SceneObject> pickSpawnPoint(SpawnPoints points) const;
  /// The spawn markers of the current zone.
  std::vector<Ref<SceneObject>> zoneSpawnPoints() const;
  void stopSpectating();
  std::string bodyTemplate(Body body) const;

  void SyncRefTime();
  void countTeams();
  /// The loop of a mode that has one for the whole match.
  void playModeMusic();
  /// The duels' notice of what the players are up against.
  void announceEnemies();
  /// On the master: starts an enemy's spawn when the mode's enemies are below the room's limits.
  void enemySpawnStep();
  TimedSequence SpawnZ(int limit);
  TimedSequence SpawnH(int limit);
  /// Brings one enemy of the pool in at a free point.
  TimedSequence spawnEnemy(bool soldier);
  /// A spawn point drawn from those where no enemy is about to come in, if no enemy stands there either.
  Ref<SceneObject> freeEnemyPoint() const;
  /// A player dropped an enemy; the killer's own "Kills" already counts it on every row.
  void PlayerKilledAi(std::string killer);
  void findLeader();
  void showLeader();
  void clockStep();
  void collectibleStep();
  /// On the master: the zone's zombies come in one a step, up to the room's number for each player, until its quota
  /// has come.
  void zoneSpawnStep();
  TimedSequence spawnZoneEnemy();
  /// True when this step sent the zone's clear.
  bool zoneClearStep();
  void zoneCleared();
  void showZoneHud();
  /// A spawn while the zone is cleared joins the players who have moved on.
  void joinClearedZone();
  void startZoneMap();
  TimedSequence spawnCollectible();
  void lookForCollectible();
  void pickUp(const Ref<SceneObject>& item);
  /// Whether the clock of "Zombies" and "PropHunt" goes on at `left` seconds; the master's picks happen here.
  bool infectionClockRuns(float left, float elapsed, float warmup);
  void zombifyRandomPlayer();
  void timeUp();
  std::string lastHumanText(float elapsed) const;
  TimedSequence propHuntFirstSpawn();
  void showSeekerNotice();
  bool WarmupSwitch() const;
  void _UpdateDoomsday(bool noHumans, bool hasSince, float since);
  void showLastHumanCountdown();

  void _RequestSpawnPlayer(NetworkPlayer requester);
  void _SpawnPlayer(std::string teamName);
  void _SyncTeamCountValues(int team1, int team2);
  void _SyncRefTime();
  void NewGameOver(bool won);
  void GameOverRMM(double time);
  void PlayerDied();
  void _StartZone(int zone);
  void _SetGoToNextZone(bool value);
  void _SetCurrentZone(int value);
  void _SetKills(int value);
  void _AddPlayerToZone(std::string nick);
  void _ClearPlayerInZoneList();
  void GameOverGunGameRPC(double time, std::string winnerUID);
  void GameOverFindObjectRPC(double time, std::string winnerUID, std::string winnerName);
  void End(double time);
  void _EndPropHunt(double time);
  void Zombify();
  void ZombifyNext(bool value);
  void _SetChooseZombie(bool value);
  void ShowPopup();

  TimedSequence resultSequence();
  void showFreeForAllResult(double time, const std::string& winnerUID);
  void showTeamResult(bool teamOneWon);
  /// The local body stops obeying the controls and stays where it stands.
  void freezeLocalBody();
  /// The campaign's win screen over a cleared map.
  void showCampaignWin();
  /// A won or lost game on the account; at most one a match.
  void countGame(bool won);
  TimedSequence LoadMap(std::string sceneName);
  /// Whether a restart outside the campaign may go on to `nextMap`: only to the scene that is loaded.
  bool DoesNextMapExist(const std::string& sceneName) const;

  /// Kills the local player who has not reached the next zone in time; runs on the body's health.
  TimedSequence AutoKill();

  bool resultCounted_ = false;
  bool resultStarted_ = false;                        // later word of the result changes nothing
  bool zoneClearSent_ = false;                        // this client has told of the zone's clear
  bool zoneClearHandled_ = false;                     // and has acted on the first word of it
  RunningSequence autoKillSequence;                   // on the local body, while a cleared zone waits for it
  std::vector<Ref<SceneObject>> claimedEnemyPoints_;  // where hidden enemies are about to come in
  float promptUntil_ = 0;                             // game time until which the pick-up prompt stays
  Ref<SceneObject> lookedAt_;                         // the object that the pick-up prompt offers
};

}  // namespace kelvard
