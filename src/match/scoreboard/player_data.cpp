/*
 * Changes one player's record and passes the change on to the director's counters and the
 * interface. The setters store the new value before they notify, because the interface receives
 * the record itself and reads it from there.
 */
#include "match/scoreboard/player_data.h"

#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"

namespace kelvard {

PlayerData::PlayerData(std::string name, std::string teamName, int kills, int deaths, int level, int ping)
    : name(std::move(name)), level(level), ping(ping), _kills(kills), _deaths(deaths) {
  setTeamName(std::move(teamName));
}

// Leaves the old team, then enters the new one. Moving from team one to team two at counts 3 and 2
// gives 2 and 3; naming the same team again subtracts and adds one, so its count stays. A name
// that matches neither team touches no counter.
void PlayerData::setTeamName(std::string teamName) {
  if (Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance) {
    if (_teamName == rmm->team_1.teamName) {
      rmm->team1Count -= 1;
    } else if (_teamName == rmm->team_2.teamName) {
      rmm->team2Count -= 1;
    }
    if (teamName == rmm->team_1.teamName) {
      rmm->team1Count += 1;
    } else if (teamName == rmm->team_2.teamName) {
      rmm->team2Count += 1;
    }
  }
  _teamName = std::move(teamName);
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->PlayerJoinedTeam(*this);
}

void PlayerData::setKills(int kills) {
  _kills = kills;
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->PlayerKilled(*this);
}

void PlayerData::setDeaths(int deaths) {
  _deaths = deaths;
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->PlayerDied(*this);
}

}  // namespace kelvard
