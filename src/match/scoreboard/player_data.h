#pragma once

#include <string>

#include "platform/scene/ref.h"

namespace kelvard {

class ScorePlayerSlot;

/// One player's scoreboard record, kept by the director under the nick name. Its setters keep the director's team
/// counters and the player's row in step.
class PlayerData {
 public:
  std::string name;
  int level = 1;
  int ping = 0;  // milliseconds, when the record was made
  Ref<ScorePlayerSlot> scorePlayerSlot;

  /// Counts the player into a team and makes the row.
  PlayerData(std::string name, std::string teamName, int kills, int deaths, int level, int ping);

  const std::string& teamName() const { return _teamName; }
  /// Moves the player between the team counters and rebuilds the row, also for the same team again.
  void setTeamName(std::string teamName);
  int kills() const { return _kills; }
  void setKills(int kills);
  int deaths() const { return _deaths; }
  void setDeaths(int deaths);

 private:
  std::string _teamName;
  int _kills = 0;
  int _deaths = 0;
};

}  // namespace kelvard
