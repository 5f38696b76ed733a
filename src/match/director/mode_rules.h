#pragma once

#include <string>
#include <string_view>

#include "match/connect/game_modes.h"

// The match's names that peers and scenes rely on, and what varies by game mode.

namespace kelvard {

namespace team {
inline constexpr std::string_view Orva = "ORVA";
inline constexpr std::string_view Mercenary = "Mercenary";
inline constexpr std::string_view Humans = "Humans";
inline constexpr std::string_view Zombies = "Zombies";
inline constexpr std::string_view Props = "Props";
/// Whoever has not spawned since the map loaded.
inline constexpr std::string_view Spectators = "Spectators";
}  // namespace team

/// Keys of the room's and the players' properties.
namespace key {
using room_keys::GameMode;
using room_keys::MapName;
using room_keys::MaxAiPerPlayer;  // "WaveZombies": living enemies allowed for each player
using room_keys::MaxKills;
using room_keys::ObjectsToSpawn;
using room_keys::RoundDuration;                         // minutes
using room_keys::Zombies;                               // enemies of the room, or of each player in some modes
inline constexpr std::string_view RefTime = "RefTime";  // seconds of network time at the match's start
inline constexpr std::string_view Team1Score = "Team1Score";
inline constexpr std::string_view Team2Score = "Team2Score";
inline constexpr std::string_view TeamName = "TeamName";
inline constexpr std::string_view Kills = "Kills";
inline constexpr std::string_view Deaths = "Deaths";
inline constexpr std::string_view Level = "level";
inline constexpr std::string_view Ping = "Ping";
}  // namespace key

/// Which kind of spawn point a side takes.
enum class SpawnPoints { TeamOne, TeamTwo, All, WaveZombies, Zone };
/// Which body a side gets.
enum class Body { TeamOneCharacter, TeamTwoCharacter, Zombie, Prop };

/// Whose bodies wear a name tag on the other clients; team-mates also take no damage from each other.
enum class NameTags { Off, TeamMates, Always };

struct SideRule {
  Body body;
  SpawnPoints points;
};

/// Everything about a mode that the director, the feed and the screens look up.
struct ModeRule {
  std::string_view name;
  std::string_view teamOne, teamTwo;  // names that the start sequence gives the teams
  SideRule sideOne, sideTwo;
  bool isTeamMode;    // the team scoreboard and the team strip
  bool hasKillLimit;  // the killer's client ends the match at "MaxKills"
  bool ranksByKills;  // the leader is the player with the most kills
  NameTags nameTags;
  std::string_view teamOneShownAs = {};  // what players read for team one, where its name says too little
};

/// The rule of a mode; a mode that the table lacks plays as a free-for-all without a limit.
const ModeRule& modeRule(std::string_view gameMode);

inline bool isTeamMode(std::string_view gameMode) { return modeRule(gameMode).isTeamMode; }
/// The modes of the single-list scoreboard.
bool isSingleListMode(std::string_view gameMode);
/// A team's name as the screens and the feed show it; peers and properties always use the name itself.
std::string_view shownTeamName(std::string_view gameMode, std::string_view teamName);

}  // namespace kelvard
