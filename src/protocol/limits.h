#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The numbers that client and server must agree on.

namespace kelvard::wire {

/// Raise it with any change to a message.
inline constexpr int kProtocolVersion = 2;

inline constexpr uint16_t kDefaultRoomPort = 27460;  // UDP
inline constexpr uint16_t kDefaultWebPort = 27461;   // TCP

inline constexpr double kConnectSeconds = 5;
/// A peer that has not been heard for this long is gone.
inline constexpr double kSilenceSeconds = 10;
/// The network time at which a room is created.
inline constexpr double kRoomEpoch = 1000;

inline constexpr size_t kMaxNameBytes = 128;
inline constexpr size_t kMaxTextBytes = 2048;
inline constexpr size_t kMaxItems = 256;  // of one list or map
inline constexpr int kMaxNesting = 4;
inline constexpr size_t kMaxPropertyBytes = 4096;  // all of one room's, or of one player's
inline constexpr size_t kMaxStateBytes = 2048;     // one update of a stream
inline constexpr size_t kMaxClientMessageBytes = 8 << 10;
inline constexpr size_t kMaxServerMessageBytes = 512 << 10;
inline constexpr int kMaxRoomPlayers = 32;

/// The room property that the server keeps to itself, and what clients see in its place unless it is empty.
inline constexpr std::string_view kPasswordKey = "Password";
inline constexpr std::string_view kPasswordMark = "*";

/// Views that are part of a scene have the ids 1 to this.
inline constexpr int kLastSceneView = 999;
/// Player n names the objects that they create from n times this, so no round trip is needed for an id.
inline constexpr int kViewsPerPlayer = 10'000;
inline constexpr int kLastPlayerNumber = 200'000;
/// The owner of scene views and of room-owned objects that no player has taken; the master acts for it.
inline constexpr int kTheRoom = 0;

constexpr bool isSceneView(int view) { return view >= 1 && view <= kLastSceneView; }

}  // namespace kelvard::wire
