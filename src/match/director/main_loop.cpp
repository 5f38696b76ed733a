/*
 * Drives the running match on the physics step and writes its clock and scores to the screen.
 * onPhysicsStep counts the teams, sees to a missing start time, ranks the players and copies the
 * room's two team scores into members, which onGui later turns into text. The master client alone
 * picks the start time and shares it through a room property that the other clients read back.
 */
#include <cmath>

#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/feed/who_killed_who.h"
#include "match/interface/ingame_interface.h"

namespace kelvard {

void RoomMultiplayerMenu::onPhysicsStep() {
  // A true result ends the step here, so the clock, the enemy spawning and the scores below stand
  // still for that step.
  if (zoneClearStep()) return;
  countTeams();
  // Zero means that no start time is known yet. SyncRefTime returns at once on a client that is
  // not the master, so such a client asks again on each step until the master's value has arrived.
  if (referenceTime == 0) SyncRefTime();
  collectibleStep();
  showZoneHud();
  for (const Ref<SceneObject>& shown : buggyObject) {
    if (shown) shown->setActive(gameMode != modes::Zombies && Player);
  }
  showLastHumanCountdown();
  // The ranking has to come before showLeader, which prints leadingPlayer. While isPaused is set
  // it also runs in modes that do not rank by kills, so that resultSequence has a name to show for
  // TDM.
  if (isPaused || modeRule(gameMode).ranksByKills) findLeader();
  showLeader();
  clockStep();
  enemySpawnStep();
  RoomProperties& room = network().roomProperties();
  team1Score = room.getInt(key::Team1Score);
  team2Score = room.getInt(key::Team2Score);
}

// A player whose team is neither of the two names, such as one still among the Spectators, counts
// for neither side.
void RoomMultiplayerMenu::countTeams() {
  team1Count = team2Count = 0;
  for (const NetworkPlayer& player : network().players()) {
    const std::string& team = player.properties().getString(key::TeamName);
    team1Count += team == team_1.teamName;
    team2Count += team == team_2.teamName;
  }
}

void RoomMultiplayerMenu::SyncRefTime() {
  if (!network().isMasterClient()) return;
  referenceTime = static_cast<float>(network().time());
  // The call below carries no value: _SyncRefTime reads this property, so it has to be written
  // first.
  network().roomProperties().set(key::RefTime, referenceTime);
  view().call(calls::SyncRefTime, RemoteCallTarget::All);
}

void RoomMultiplayerMenu::_SyncRefTime() { referenceTime = network().roomProperties().getFloat(key::RefTime); }

void RoomMultiplayerMenu::findLeader() {
  allPlayers = network().players();
  // The sort is stable, so among players that SortPlayers calls equal, the one the network lists
  // first takes the lead.
  std::ranges::stable_sort(
      allPlayers, [](const NetworkPlayer& a, const NetworkPlayer& b) { return WhoKilledWho::SortPlayers(a, b) < 0; });
  leadingPlayer = allPlayers.empty() ? std::string() : allPlayers.front().nickName();
}

void RoomMultiplayerMenu::showLeader() {
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (!screens) return;
  if (isSingleListMode(gameMode)) {
    // Rows are found by nickname. A leader without a row shows 0 kills, as in "Kills: 0/30" under
    // a limit of 30.
    const auto row = playerData.find(leadingPlayer);
    const int kills = row == playerData.end() ? 0 : row->second.kills();
    if (screens->BestPlayerScore) screens->BestPlayerScore->setPlainText(leadingPlayer);
    if (screens->BestPlayerKills) {
      screens->BestPlayerKills->setText(modeRule(gameMode).hasKillLimit ? fmt::format("Kills: {}/{}", kills, maxKills())
                                                                        : fmt::format("Kills: {}", kills));
    }
  }
  if ((gameMode == modes::TDM || gameMode == modes::PropHunt) && screens->bestTeamTDMContainer) {
    screens->bestTeamTDMContainer->setActive(false);
  }
}

int RoomMultiplayerMenu::maxKills() const { return network().roomProperties().getInt(key::MaxKills); }

void RoomMultiplayerMenu::onGui() {
  if (gameMode == modes::GunGame || gameMode == modes::FindObject) return;
  const bool timed = gameMode == modes::Zombies || gameMode == modes::PropHunt;
  const bool warmingUp = timed && !warmupJustEnded;
  // Rounded up: 61.2 gives 62, printed as 01:02, and 0.3 still shows as 00:01.
  int t = static_cast<int>(std::ceil(currentRoundTime));
  if (gameMode == modes::Zombies && isNoHumans && !warmingUp) {
    // doomsday counts seconds from referenceTime, as elapsed does, while zombieLastTime is in
    // minutes. With zombieLastTime 2, doomsday 300 and elapsed 330, 120 - 30 leaves 90 seconds,
    // shown as 01:30. The floor of 0 keeps the clock from going negative.
    const float elapsed = static_cast<float>(network().time()) - referenceTime;
    t = std::max(0, static_cast<int>(std::ceil(zombieLastTime * 60 - (elapsed - doomsday))));
  }
  const int secondsLeft = t % 60, minutesLeft = t / 60 % 60;
  const char* prefix = warmingUp ? "Match begins in: " : "The game ends in: ";
  niceTime = secondsLeft == 0 && minutesLeft == 0 ? std::string(timed ? "--:--" : "")
                                                  : fmt::format("{}{:02}:{:02}", prefix, minutesLeft, secondsLeft);
  Ref<IngameInterface> screens = IngameInterface::instance;
  // While the props hide, their hint line carries the clock.
  const bool hintHasClock = gameMode == modes::PropHunt && warmingUp;
  if (screens && screens->ClockText) screens->ClockText->setText(hintHasClock ? std::string() : niceTime);
  if (gameMode == modes::TDM) {
    // TDM leaves its score lines to the feed. Without a feed onGui does not touch them, because
    // the branches below are skipped for this mode.
    if (Ref<WhoKilledWho> feed = WhoKilledWho::instance) feed->writeTeamKills();
  } else if (timed && screens && screens->TeamAScore && screens->TeamBScore) {
    // The sides of these modes are counted by who is on them, not by kills.
    screens->TeamAScore->setText(fmt::format("{}: {}", shownTeamName(gameMode, team_1.teamName), team1Count));
    screens->TeamBScore->setText(gameMode == modes::PropHunt ? fmt::format("Props alive: {}", team2Count)
                                                             : fmt::format("{}: {}", team_2.teamName, team2Count));
  } else if (screens && screens->TeamAScore && screens->TeamBScore) {
    screens->TeamAScore->setText(fmt::format("{} : {}", team_1.teamName, team1Score));
    screens->TeamBScore->setText(fmt::format("{} : {}", team_2.teamName, team2Score));
  }
}

}  // namespace kelvard
