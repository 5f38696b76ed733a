#pragma once

// The names of the wave mode's RemoteCalls on the "Network" object's view, as every peer spells them; "AiSpawned" is
// the enemies'.

namespace kelvard::calls {

inline constexpr const char* WaveInit = "init";
inline constexpr const char* Respawn = "Respawn";
inline constexpr const char* SetCurrentWave = "SetCurrentWave";
inline constexpr const char* WaveStarted = "WaveStarted";
inline constexpr const char* SetAiRemaining = "SetAiRemaining";
inline constexpr const char* WaveGameOver = "GameOver";

}  // namespace kelvard::calls
