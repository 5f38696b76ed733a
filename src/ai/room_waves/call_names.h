#pragma once

// The names of the wave mode's RemoteCalls on the "Network" object's view, as every peer spells them.

namespace kelvard::calls {

inline constexpr const char* WaveInit = "init";
inline constexpr const char* Respawn = "Respawn";
inline constexpr const char* SetCurrentWave = "SetCurrentWave";
inline constexpr const char* WaveStarted = "WaveStarted";
inline constexpr const char* SetAiRemaining = "SetAiRemaining";
/// An enemy has come in: its view id. The director's enemy spawners send it too.
inline constexpr const char* AiSpawned = "AiSpawned";
inline constexpr const char* WaveGameOver = "GameOver";

}  // namespace kelvard::calls
