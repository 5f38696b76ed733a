#pragma once

#include <string>

#include "protocol/codec.h"
#include "server/allowance.h"

namespace kelvard::rooms {

class Lobby;
class Room;

/// What one client may take up. Going over any of these drops it.
namespace quota {
/// In bytes; a master that runs a hundred enemies uses a third of it.
inline constexpr Allowance::Rate kTraffic{.burst = 1 << 20, .perSecond = 192 << 10};
inline constexpr size_t kCostPerMessage = 32;
/// For a request that may be answered with a whole room or room list. It also slows the guessing of passwords.
inline constexpr size_t kCostOfLargeAnswer = 32 << 10;
inline constexpr int kObjects = 512;
inline constexpr size_t kBufferedBytes = 1 << 20;
/// What keeping a buffered call takes besides its bytes.
inline constexpr size_t kCostPerBufferedCall = 128;
/// Bytes on their way to a client that does not read them.
inline constexpr size_t kBacklog = 24 << 20;
}  // namespace quota

/// A message that is encoded once for many receivers.
struct Broadcast {
  explicit Broadcast(const wire::ServerMessage& message)
      : bytes(wire::encodeNews(message)), delivery(wire::deliveryOf(message)) {}

  Bytes bytes;
  Delivery delivery;
};

/// One connection, and the player behind it.
struct Client {
  Client(std::string from, double now) : address(std::move(from)), connectedAt(now), traffic(quota::kTraffic, now) {}

  void tell(const Broadcast& message) { outbox.add(message.bytes, message.delivery); }
  void tell(const wire::ServerMessage& message) { tell(Broadcast(message)); }

  std::string address;
  double connectedAt;
  Allowance traffic;
  Outbox outbox;

  Lobby* lobby = nullptr;  // from its greeting on
  bool watchesLobby = true;
  Room* room = nullptr;
  wire::Profile profile;
  wire::EnterMatch match;
};

}  // namespace kelvard::rooms
