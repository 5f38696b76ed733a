#pragma once

#include <string>
#include <string_view>

// The offline unlock chain: which mode follows which, and the lists of names kept in the preferences.

namespace kelvard::unlocks {

/// A list is names each followed (or surrounded) by ";"; empty pieces match nothing.
bool listHas(std::string_view list, std::string_view name);

/// The mode that completing every map of `mode` unlocks; empty after the last.
std::string nextMode(std::string_view mode);
/// What the player is told when that mode unlocks.
std::string modeAnnouncement(std::string_view finishedMode);

/// Keys of the lists: the unlocked enemy types, an enemy type's modes, and the maps of an enemy type's mode.
inline constexpr std::string_view kUnlockedEnemies = "UnlockedEnemys";
std::string modesKey(std::string_view enemyType);
std::string mapsKey(std::string_view enemyType, std::string_view mode);
/// The best whole seconds of a mode; only the find, kill and wave modes keep one.
std::string bestTimeKey(std::string_view mode);
bool keepsBestTime(std::string_view mode);

}  // namespace kelvard::unlocks
