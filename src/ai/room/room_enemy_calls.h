#pragma once

#include <string_view>

// The names of a room enemy's RemoteCalls, and of the director's that concern enemies, as every peer spells them.

namespace kelvard::calls {

// The enemy's own view.
inline constexpr const char* SetAttackSound = "SetAttackSound";
inline constexpr const char* SetAggroSound = "SetAggroSound";
inline constexpr const char* PlaySound = "PlaySound";
inline constexpr const char* GGO = "GGO";  // a soldier's burst
inline constexpr const char* ApplyDamage = "ApplyDamage";
// The looks of an enemy and of its corpse.
inline constexpr const char* ApplyNewTexture = "applyNewTexture";
// The director's view.
inline constexpr const char* AiSpawned = "AiSpawned";
inline constexpr const char* PlayerKilledAi = "PlayerKilledAi";

}  // namespace kelvard::calls

namespace kelvard::sounds {

/// What "PlaySound" names; any other text plays nothing.
inline constexpr std::string_view Aggro = "Aggro";
inline constexpr std::string_view Attack = "Attack";
inline constexpr std::string_view React = "React";

}  // namespace kelvard::sounds
