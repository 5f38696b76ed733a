#pragma once

#include <string_view>

namespace kelvard {

/// The game modes, as rooms, scenes and peers spell them.
namespace modes {
inline constexpr std::string_view TDM = "TDM";
inline constexpr std::string_view DM = "DM";
inline constexpr std::string_view GunGame = "GunGame";
inline constexpr std::string_view FindObject = "FindObject";
inline constexpr std::string_view ClearArea = "ClearArea";
inline constexpr std::string_view PropHunt = "PropHunt";
inline constexpr std::string_view Zombies = "Zombies";
inline constexpr std::string_view WaveZombies = "WaveZombies";
inline constexpr std::string_view YouVsZombie = "YouVsZombie";
inline constexpr std::string_view YouVsSoldier = "YouVsSoldier";
}  // namespace modes

/// The offline modes, as the offline menu and the saved choice spell them, and the enemy type that plays a zombie.
namespace offline_modes {
inline constexpr std::string_view SpFind = "SpFind Object";
inline constexpr std::string_view SpKill = "SpKill a number of zombies";
inline constexpr std::string_view SpTime = "SpTime";
inline constexpr std::string_view SpWave = "SpWave";
inline constexpr std::string_view SpClearArea = "SpClearArea";
/// The clear-area modes that also ask for objects found, or beat a clock, zone by zone.
inline constexpr std::string_view SpClearZoneObject = "SpClearZoneObject";
inline constexpr std::string_view SpClearZoneTime = "SpClearZoneTime";
inline constexpr std::string_view ImZombie = "ImZombie";
}  // namespace offline_modes

/// Every offline mode's name holds "Sp".
inline bool isSingleplayerMode(std::string_view mode) { return mode.find("Sp") != std::string_view::npos; }
/// Rooms of these modes keep money for the buy stations.
inline bool isMoneyMode(std::string_view mode) { return mode == modes::WaveZombies || mode == modes::ClearArea; }

/// The room properties that set a match up, as every peer spells them.
namespace room_keys {
inline constexpr std::string_view MapName = "MapName";
inline constexpr std::string_view RoundDuration = "RoundDuration";
inline constexpr std::string_view GameMode = "GameMode";
inline constexpr std::string_view Password = "Password";
inline constexpr std::string_view Version = "Version";
inline constexpr std::string_view Zombies = "Zombies";
inline constexpr std::string_view Soldiers = "Soldiers";
inline constexpr std::string_view ObjectsToSpawn = "ObjectsToSpawn";
inline constexpr std::string_view MaxAiPerPlayer = "MaxAiPerPlayer";
inline constexpr std::string_view MaxKills = "MaxKills";
}  // namespace room_keys

}  // namespace kelvard
