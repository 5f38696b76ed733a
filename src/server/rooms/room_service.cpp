/*
 * Bytes from a connection are decoded message by message, charged to the client's allowance and
 * dispatched by type to the service, the lobby or the room. Answers gather in outboxes until flush
 * hands them to the Wire. Lobbies and rooms point at the Client objects in clients_, a map whose
 * elements stay in place, so a client has to leave them through disconnect, which does so before
 * erasing it.
 */
#include "server/rooms/room_service.h"

#include <fmt/format.h>

namespace kelvard {

using rooms::Client;
namespace quota = rooms::quota;

/// One message of one client, on its way to the lobby or the room that deals with it.
class RoomService::Request {
 public:
  Request(RoomService& service, Client& client, double now) : service_(service), client_(client), now_(now) {}

  void take(ByteView& packet) {
    // Decoding takes the message off the front of packet, so the difference is its size: a message
    // of 10 bytes costs 42.
    const size_t before = packet.size();
    const wire::ClientMessage message = wire::decodeRequest(packet);
    charge(before - packet.size() + quota::kCostPerMessage);
    // The two sides agree in just the two bad cases: a second greeting, and anything else before
    // the first. Past this check the other handlers can use client_.lobby without a test.
    if (std::holds_alternative<wire::Hello>(message) == (client_.lobby != nullptr)) {
      throw wire::ProtocolError("the greeting comes first, and once");
    }
    std::visit([this](const auto& request) { handle(request); }, message);
    if (client_.outbox.size() > quota::kBacklog) throw wire::ProtocolError("asks for more than it can read");
  }

 private:
  void charge(size_t cost) {
    if (!client_.traffic.spend(static_cast<double>(cost), now_)) throw wire::ProtocolError("sends too much");
  }

  void handle(const wire::Hello& hello) {
    if (hello.protocol != wire::kProtocolVersion) throw wire::ProtocolError("another version of the protocol");
    // Runs from 1 to INT32_MAX - 1 and then starts again at 1, without overflowing or giving 0.
    client_.profile.userId = service_.lastUserId_ = service_.lastUserId_ % (INT32_MAX - 1) + 1;
    client_.tell(wire::Welcome{client_.profile.userId, now_});
    service_.lobbies_.try_emplace({hello.region, hello.version}, service_.log_).first->second.admit(client_);
  }

  void handle(const wire::Ping& ping) { client_.tell(wire::Pong{ping.clientTime, now_}); }

  void handle(const wire::WatchLobby& request) {
    charge(quota::kCostOfLargeAnswer);
    client_.watchesLobby = request.watching;
    client_.lobby->sendListing(client_);
  }

  void handle(const wire::SetProfile& change) {
    if (change.nickName) client_.profile.nickName = *change.nickName;
    wire::applyChanges(client_.profile.properties, change.changes);
    if (!wire::fitsLimits(client_.profile.properties)) throw wire::ProtocolError("its properties are too large");
    if (client_.room) client_.room->handle(client_, change);
  }

  void handle(const wire::CreateRoom& request) {
    // Charged on top of the message itself, and even if the client is in a room and the request is
    // ignored.
    charge(quota::kCostOfLargeAnswer);
    if (!client_.room) client_.lobby->createRoom(client_, request, now_);
  }

  void handle(const wire::JoinRoom& request) {
    charge(quota::kCostOfLargeAnswer);
    if (!client_.room) client_.lobby->joinRoom(client_, request);
  }

  void handle(const wire::LeaveRoom&) {
    charge(quota::kCostOfLargeAnswer);
    // Leaving comes first, as sendListing skips a client that is still in a room.
    client_.lobby->leaveRoom(client_);
    client_.profile.properties.clear();
    client_.tell(wire::RoomLeft{});
    client_.lobby->sendListing(client_);
  }

  void handle(const wire::EnterMatch& match) {
    charge(quota::kCostOfLargeAnswer);
    if (client_.room) client_.room->handle(client_, match);
  }

  // Takes the types that have no overload of their own, since a plain function wins over a
  // template. Outside a room they are ignored.
  void handle(const auto& message) {
    if (client_.room) client_.room->handle(client_, message);
  }

  RoomService& service_;
  Client& client_;
  double now_;
};

void RoomService::connect(Connection connection, std::string address, double now) {
  // A number used again must not inherit the old client, which try_emplace would leave in place.
  disconnect(connection);
  clients_.try_emplace(connection, std::move(address), now);
}

void RoomService::receive(Connection connection, ByteView packet, double now) {
  const auto found = clients_.find(connection);
  if (found == clients_.end()) return;
  try {
    while (!packet.empty()) Request(*this, found->second, now).take(packet);
  } catch (const wire::ProtocolError& fault) {
    // Done after the loop has ended, because it destroys the client that a Request refers to. The
    // rest of the packet is discarded.
    drop(connection, fault.what());
  }
}

void RoomService::disconnect(Connection connection) {
  const auto found = clients_.find(connection);
  if (found == clients_.end()) return;
  if (rooms::Lobby* lobby = found->second.lobby) lobby->release(found->second);
  clients_.erase(found);
  std::erase_if(lobbies_, [](const auto& entry) { return entry.second.isEmpty(); });
}

void RoomService::drop(Connection connection, std::string_view reason) {
  // Log first, as the address goes with the client.
  log_(fmt::format("Dropped {}: {}", clients_.at(connection).address, reason));
  disconnect(connection);
  wire_.close(connection);
}

void RoomService::flush(double now) {
  // Before the loop, so that a new listing leaves in this same flush.
  for (auto& [key, lobby] : lobbies_) lobby.refreshListing(now);
  for (auto next = clients_.begin(); next != clients_.end();) {
    const Connection connection = next->first;
    // Steps on before drop can erase the current element; the map's other iterators stay valid.
    Client& client = (next++)->second;
    if (!client.lobby && now - client.connectedAt > wire::kSilenceSeconds) {
      drop(connection, "never greeted");
    } else if (wire_.backlog(connection) + client.outbox.size() > quota::kBacklog) {
      drop(connection, "does not read what it is sent");
    } else {
      client.outbox.drain([&](ByteView packet, Delivery delivery) { wire_.send(connection, packet, delivery); });
    }
  }
}

size_t RoomService::roomCount() const {
  size_t count = 0;
  for (const auto& [key, lobby] : lobbies_) count += lobby.roomCount();
  return count;
}

}  // namespace kelvard
