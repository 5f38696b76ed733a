#pragma once

#include <string_view>

// The scenes that the code loads by name; the others come from the room, the menus' buttons or the saved games.

namespace kelvard::scene_names {

inline constexpr std::string_view Login = "LOGIN";  // the main menu
inline constexpr std::string_view Lobby = "Main";   // the online lobby
inline constexpr std::string_view SingleplayerMenu = "Singleplayer menu";
inline constexpr std::string_view CampaignMenu = "CampaignMenu";

}  // namespace kelvard::scene_names
