#pragma once

// The names of the RemoteCalls of a player body's view, as every peer spells them.

namespace kelvard::calls {

inline constexpr const char* DoDamage = "DoDamage";
inline constexpr const char* DoDamageWithoutRagdoll = "DoDamageWithoutRagdoll";
inline constexpr const char* AiDoDamage = "AiDoDamage";
inline constexpr const char* Heal = "Heal";
inline constexpr const char* DoSwapTeams = "DoSwapTeams";
inline constexpr const char* SyncWeaponsRPC = "SyncWeaponsRPC";
// Vehicle seats.
inline constexpr const char* AskingForVehicle = "AskingForVehicle";
inline constexpr const char* SetOnVehicle = "SetOnVehicle";
inline constexpr const char* TeleportPosition = "TeleportPosition";
inline constexpr const char* HideBody = "HideBody";
// Riding decks.
inline constexpr const char* SetParent = "SetParent";
inline constexpr const char* RemoveParent = "RemoveParent";
inline constexpr const char* GetCurrentParentPlatform = "GetCurrentParentPlatform";

}  // namespace kelvard::calls
