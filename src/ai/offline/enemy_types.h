#pragma once

#include <string_view>

#include "match/connect/game_modes.h"

namespace kelvard {

/// The offline match's enemy types, as the offline menu, saved games and the unlock chain spell them.
namespace enemy_types {
inline constexpr std::string_view Zombies = "Zombies";
inline constexpr std::string_view Humans = "Humans";
/// The player is a zombie among soldiers.
using offline_modes::ImZombie;
}  // namespace enemy_types

inline bool isKnownEnemyType(std::string_view type) {
  return type == enemy_types::Zombies || type == enemy_types::Humans || type == enemy_types::ImZombie;
}

}  // namespace kelvard
