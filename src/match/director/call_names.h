#pragma once

// The names of the RemoteCalls of the "Network" object's view, as every peer spells them.

namespace kelvard::calls {

// The director's.
inline constexpr const char* RequestSpawnPlayer = "_RequestSpawnPlayer";
inline constexpr const char* SpawnPlayer = "_SpawnPlayer";
inline constexpr const char* SyncTeamCountValues = "_SyncTeamCountValues";
inline constexpr const char* SyncRefTime = "_SyncRefTime";
inline constexpr const char* End = "End";
inline constexpr const char* NewGameOver = "NewGameOver";
inline constexpr const char* GameOverGunGameRPC = "GameOverGunGameRPC";
inline constexpr const char* GameOverFindObjectRPC = "GameOverFindObjectRPC";
inline constexpr const char* EndPropHunt = "_EndPropHunt";
inline constexpr const char* Zombify = "Zombify";
inline constexpr const char* ZombifyNext = "ZombifyNext";
inline constexpr const char* SetChooseZombie = "_SetChooseZombie";
inline constexpr const char* UpdateDoomsday = "_UpdateDoomsday";
inline constexpr const char* ShowPopup = "ShowPopup";
inline constexpr const char* GameOverRMM = "GameOverRMM";
inline constexpr const char* PlayerDied = "PlayerDied";
inline constexpr const char* StartZone = "_StartZone";
inline constexpr const char* SetGoToNextZone = "_SetGoToNextZone";
inline constexpr const char* SetCurrentZone = "_SetCurrentZone";
inline constexpr const char* SetKills = "_SetKills";
inline constexpr const char* AddPlayerToZone = "_AddPlayerToZone";
inline constexpr const char* ClearPlayerInZoneList = "_ClearPlayerInZoneList";
// PlayerKilledAi, with the other calls about enemies, is named in ai/room/room_enemy_calls.h.

// The kill feed's.
inline constexpr const char* networkAddMessage = "networkAddMessage";
inline constexpr const char* DiedByZombies = "DiedByZombies";

// The chat's.
inline constexpr const char* SendChatMessage = "SendChatMessage";

}  // namespace kelvard::calls
