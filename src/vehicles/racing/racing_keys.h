#pragma once

#include <string>
#include <string_view>

// The racing side keeps its state under raw preference keys, with ints for flags (1 = true).

namespace kelvard::racing_keys {

/// The experience wallet that every shop spends and every race pays into.
inline constexpr std::string_view Experience = "Experience";
/// Lifetime drift points.
inline constexpr std::string_view TotalScores = "TotalScores";
/// The garage's chosen car: the name of its race template (sic).
inline constexpr std::string_view SelectedCar = "r_Chatacter_Selected";
/// What the track menu hands to the race scene.
inline constexpr std::string_view MapName = "s_mapName";
inline constexpr std::string_view LapsCount = "s_lapsCount";
inline constexpr std::string_view CurrentLevel = "currentLevel";
inline constexpr std::string_view LastLevel = "LastLevel";
/// One of eight fixed paints; nothing stores it, so it reads 0.
inline constexpr std::string_view CarColor = "CarColor";

inline std::string levelUnlocked(std::string_view track) { return "Level" + std::string(track); }
inline std::string bestScore(std::string_view track) { return "BestScore" + std::string(track); }
inline std::string paintBought(std::string_view car, int paint) {
  return "Color" + std::string(car) + std::to_string(paint);
}
inline std::string paintEquipped(std::string_view car) { return "Equip" + std::string(car); }
/// The chosen part of a slot ("_Head", "_Body" or "_Legs") of a car.
inline std::string partChosen(std::string_view car, std::string_view slot) {
  return "Character_" + std::string(car) + std::string(slot);
}
inline std::string itemOwned(std::string_view car, std::string_view item) {
  return std::string(car) + "_Item_" + std::string(item) + "_Purchased";
}

}  // namespace kelvard::racing_keys
