#pragma once

#include <string_view>

// The tags by which the player's parts and the enemies find the objects they deal with.

namespace kelvard {

/// The local player's body, on foot.
inline constexpr std::string_view kPlayerTag = "Player";
/// The match's network object, which carries the room director and the kill feed.
inline constexpr std::string_view kNetworkTag = "Network";

}  // namespace kelvard
