/*
 * Brings the local player into a match by settling a side, a place and a body, then announcing the
 * join. On the automatic path, RequestSpawnPlayer asks the master, which picks the smaller side,
 * answers with it and shares the new counts; the answer ends in JoinTeam. The Continue methods go
 * to JoinTeam directly with a fixed side. JoinTeam runs SpawnPlayer, which reads the mode's rule
 * for that side, picks a point and a body template, and keeps the new body in Player. A null
 * Player afterwards means that no body could be made.
 */
#include "ai/room_waves/spectators.h"
#include "ai/zones/zone_root.h"
#include "core/avatar/character_data.h"
#include "core/game_data/game_resources.h"
#include "core/services/prefs_handler.h"
#include "match/connect/connect_menu.h"
#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/input/touch_input.h"
#include "player/body/player_network_controller.h"

namespace kelvard {
namespace {

constexpr float kSpawnClearance = 3;  // metres between a new body and any other

}  // namespace

// The steps down to the property update take effect before a point or a body is known, so a spawn
// that fails further down has still removed the old body and published the side.
void RoomMultiplayerMenu::SpawnPlayer(std::string teamName) {
  hasSpawned = true;
  stopSpectating();
  if (gameMode == modes::ClearArea) applyStarterKit();
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->SetScreen(IngameInterface::Playing);
  SetCursorLocked(true);
  if (Player) network().destroy(Player);
  // Cleared at once: JoinTeam reads a null Player as a failed spawn, and both early returns below
  // rely on that.
  Player = nullptr;
  if (enableHelper) enableHelper->setActive(true);
  network().playerProperties().set({{std::string(key::TeamName), teamName}, {std::string(key::Level), accountLevel()}});

  const ModeRule& rule = modeRule(gameMode);
  const SideRule& side = isTeamOne(teamName) ? rule.sideOne : rule.sideTwo;
  const Ref<SceneObject> point = pickSpawnPoint(side.points);
  const std::string resource = bodyTemplate(side.body);
  if (!point || resource.empty()) {
    logError("No spawn point or body for {} in {}", teamName, gameMode);
    return;
  }
  // SpawnPoints::All is no failure. pickSpawnPoint then draws from allSpawnPoints, and the spawn
  // goes on after this log line.
  if (side.points == SpawnPoints::All)
    logInfo("Team {}  Spawning with unlisted gamemodeE", isTeamOne(teamName) ? 1 : 2);
  Player = network().instantiate(resource, point->position(), point->rotation());
  if (!Player) return;
  Player->setName(network().localPlayer().nickName());
  if (Ref<m_CharacterData> character = Player->get<m_CharacterData>())
    character->templateName = chosenCharacter(side.body);

  if (gameMode == modes::YouVsZombie && !isTeamOne(teamName))
    logInfo("JoinedTeam [{}]  Player  Settings  Team  Name E [  {} ]", team_2.teamName, localTeam());
  logInfo("Spawning Player");
  if (gameMode == modes::ClearArea) {
    joinClearedZone();
    start(OnEnterNewZoneTrigger::StartNewZoneCheck());
  }
  // Done after the body exists, so a failed spawn leaves the room camera as it was.
  if (roomCamera) roomCamera->setActive(false);
  isPaused = false;
  // A zombie has its claws and a prop nothing: neither has a gun to show.
  if (Ref<SceneObject> panel = myGun ? myGun->object().parent() : nullptr) {
    panel->setActive(side.body == Body::TeamOneCharacter || side.body == Body::TeamTwoCharacter);
  }
}

void RoomMultiplayerMenu::stopSpectating() {
  // Switching them off arms them, the first time, for the local player's next death.
  if (Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::instance(); humans && humans->isEnabled())
    humans->setEnabled(false);
  if (Ref<WaveZombieSpectatorManager> enemies = WaveZombieSpectatorManager::instance(); enemies && enemies->isEnabled())
    enemies->setEnabled(false);
}

std::vector<Ref<SceneObject>> RoomMultiplayerMenu::zoneSpawnPoints() const {
  // A player who spawns while the squad moves on comes in at the next zone.
  std::vector<Ref<SceneObject>> points;
  const Ref<SceneObject> area = currentZoneObject();
  if (!area) return points;
  // Inactive markers count too. If none are found, pickSpawnPoint falls back to allSpawnPoints.
  for (const Ref<ZoneSpawn>& marker : area->allInChildren<ZoneSpawn>(Inactive::Include))
    points.emplace_back(marker->object());
  return points;
}

Ref<SceneObject> RoomMultiplayerMenu::pickSpawnPoint(SpawnPoints points) const {
  // Kept in a named local because `list` below may refer to it until the method returns.
  const std::vector<Ref<SceneObject>> zonePoints =
      points == SpawnPoints::Zone ? zoneSpawnPoints() : std::vector<Ref<SceneObject>>();
  // WaveZombies uses its own points if the map has any, and team one's otherwise.
  const bool survivors = points == SpawnPoints::WaveZombies && !WaveZombiesSpawnPoints.empty();
  const bool teamOne = points == SpawnPoints::TeamOne || points == SpawnPoints::WaveZombies;
  const std::vector<Ref<SceneObject>>& list = survivors                        ? WaveZombiesSpawnPoints
                                              : teamOne                        ? team_1.spawnPoints
                                              : points == SpawnPoints::TeamTwo ? team_2.spawnPoints
                                              : !zonePoints.empty()            ? zonePoints
                                                                               : allSpawnPoints;
  // A point where another body stands is taken only when every point is.
  std::vector<Ref<SceneObject>> free;
  const std::vector<Ref<PlayerNetworkController>> bodies = findAll<PlayerNetworkController>();
  for (const Ref<SceneObject>& point : list) {
    const bool taken = std::ranges::any_of(bodies, [&](const Ref<PlayerNetworkController>& body) {
      // The body held in Player does not block a point. The comparison is strict: another body 2.9
      // metres away takes the point, one exactly 3 metres away leaves it free.
      return Player != &body->object() && length(body->object().position() - point->position()) < kSpawnClearance;
    });
    if (point && !taken) free.push_back(point);
  }
  const std::vector<Ref<SceneObject>>& choice = free.empty() ? list : free;
  // With no points at all the result is an empty reference, which SpawnPlayer logs and gives up
  // on.
  if (choice.empty()) return {};
  return choice.at(dice().range(0, static_cast<int>(choice.size())));
}

// Any body other than TeamOneCharacter is looked up as team two's. That includes a zombie or a
// prop, for which SpawnPlayer also asks when it fills in templateName.
std::string RoomMultiplayerMenu::chosenCharacter(Body body) const {
  const bool one = body == Body::TeamOneCharacter;
  const std::string folder = one ? "Characters/Team1" : "Characters/Team2";
  // A character that the catalogue lacks (none stored yet, or a stale name) gives way to the team's default.
  std::string chosen = m_PrefsHandler::GetString(one ? "Player1" : "Player2");
  if (!chosen.empty() && Template::find(folder + "/" + chosen)) return chosen;
  if (Ref<ConnectMenu> settings = ConnectMenu::instance)
    return one ? settings->defaultCharacter1 : settings->defaultCharacter2;
  // Without a ConnectMenu to supply defaults, the first template in the side's folder serves. An
  // empty folder gives an empty name.
  const std::vector<Template> offered = Template::inFolder(folder);
  return offered.empty() ? std::string() : offered.front().name();
}

std::string RoomMultiplayerMenu::bodyTemplate(Body body) const {
  switch (body) {
    case Body::TeamOneCharacter: return "Characters/Team1/" + chosenCharacter(body);
    case Body::TeamTwoCharacter: return "Characters/Team2/" + chosenCharacter(body);
    case Body::Zombie:
    case Body::Prop: {
      Ref<GameResources> data = GameResources::instance;
      // An empty path is the signal for failure: SpawnPlayer tests for it before it instantiates
      // anything.
      if (!data) return {};
      return (body == Body::Zombie ? data->zombieTeamCharacter : data->propTeamCharacter).path();
    }
  }
  return {};
}

// SpawnPlayer comes first because it publishes the team name, so the property is already set when
// the join is announced.
void RoomMultiplayerMenu::JoinTeam(std::string teamName) {
  SpawnPlayer(teamName);
  object().send("PlayerJoinedTeam", teamName);
  if (!Player) SwapTeams(teamName);
}

void RoomMultiplayerMenu::ContinueAsHuman() { JoinTeam(team_1.teamName); }

void RoomMultiplayerMenu::ContinueAsZombie() { JoinTeam(team_2.teamName); }

void RoomMultiplayerMenu::ContinueToWeaponsHuman() {
  // Acts in WaveZombies alone; in other modes the call does nothing.
  if (network().roomProperties().getString(key::GameMode) == modes::WaveZombies) JoinTeam(team_1.teamName);
}

// Changes side without making a new body. The property is stored first, and a player who has no
// body skips the message to it.
void RoomMultiplayerMenu::SwapTeams(std::string teamName) {
  network().playerProperties().set(key::TeamName, teamName);
  if (Player && !Player->send("SwapTeams")) logError("The body of {} cannot change teams", Player->name());
  object().send("PlayerJoinedTeam", teamName);
}

bool RoomMultiplayerMenu::IsDisbalanced(const std::string& teamName) const {
  if (network().roomProperties().getString(key::GameMode) != modes::TDM) return false;
  const std::vector<NetworkPlayer>& players = network().players();
  const int n = static_cast<int>(players.size());
  int a = 0, b = 0;
  for (const NetworkPlayer& player : players) {
    const std::string& team = player.properties().getString(key::TeamName);
    a += team == team_1.teamName;
    b += team == team_2.teamName;
  }
  const bool joiningOne = teamName == team_1.teamName;
  const auto local = std::ranges::find(players, network().localPlayer());
  if (n >= 2 && a == 0 && b == 0 && joiningOne) return (local - players.begin()) % 2 == 1;
  // With fewer than two players still undecided, the larger side counts as unbalanced. For a = 3
  // and b = 2, joining team one gives true and joining team two gives false; a tie gives false for
  // both.
  if (n - a - b < 2) return joiningOne ? a > b : b > a;
  int before = 0;
  for (auto player = players.begin(); player != local && player != players.end(); ++player) {
    const std::string& team = player->properties().getString(key::TeamName);
    before += team != team_1.teamName && team != team_2.teamName;
  }
  return before % 2 == 1;
}

void RoomMultiplayerMenu::RequestSpawnPlayer() {
  view().call(calls::RequestSpawnPlayer, RemoteCallTarget::MasterClient, network().localPlayer());
}

// The count goes up as soon as a side is handed out, before the requester has published its team,
// so two requests in quick succession do not both see the old numbers.
void RoomMultiplayerMenu::_RequestSpawnPlayer(NetworkPlayer requester) {
  if (!network().isMasterClient()) return;
  // A tie goes to team one: from 2 and 2 the next player makes it 3 and 2, and the one after goes
  // to team two.
  const bool toTwo = _team2Count < _team1Count;
  (toTwo ? _team2Count : _team1Count) += 1;
  const std::string& teamName = toTwo ? team_2.teamName : team_1.teamName;
  // The master's own request is answered by a direct call; any other requester gets the answer as
  // a remote call.
  if (requester.isLocal()) {
    _SpawnPlayer(teamName);
  } else {
    view().call(calls::SpawnPlayer, requester, teamName);
  }
  SyncTeamCountValues();
}

void RoomMultiplayerMenu::_SpawnPlayer(std::string teamName) {
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (screens && screens->TimeAndScoresTDM) screens->TimeAndScoresTDM->setActive(true);
  // The received name is mapped to this client's own team name, and whatever isTeamOne rejects
  // becomes team two.
  JoinTeam(isTeamOne(teamName) ? team_1.teamName : team_2.teamName);
}

void RoomMultiplayerMenu::SyncTeamCountValues() {
  // Sends whole totals, not steps, so a late joiner who receives the buffered calls in order ends
  // with the latest counts.
  view().call(calls::SyncTeamCountValues, RemoteCallTarget::AllBuffered, _team1Count, _team2Count);
}

void RoomMultiplayerMenu::_SyncTeamCountValues(int team1, int team2) {
  _team1Count = team1;
  _team2Count = team2;
}

// Counts from 30 down to 1 after a first second's wait, so the new body comes about 31 seconds
// after the start, on team one.
TimedSequence RoomMultiplayerMenu::RespawnAfter30Seconds() {
  co_await seconds(1);
  if (gameMode != modes::WaveZombies) co_return;
  for (int left = 30; left > 0; --left) {
    // Checked before each second of the countdown: a body gained some other way, or the end of the
    // round, cancels the respawn.
    if (Player || roundEnded) co_return;
    co_await seconds(1);
    for (const Ref<Text>& text : respawnTexts) {
      if (text) text->setText(fmt::format("Because you die will wait {} seconds to respawn!", left));
    }
  }
  SpawnPlayer(team_1.teamName);
}

}  // namespace kelvard
