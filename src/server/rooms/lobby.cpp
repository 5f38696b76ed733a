/*
 * Clients come in through admit, get the room list while they watch, and go on into rooms, which
 * live in a map by name. A room is made together with its first player and erased when its last
 * one leaves, so none stands empty. Clients point at their lobby and room and the lobby points
 * back at them, so release must run before a Client is destroyed.
 */
#include "server/rooms/lobby.h"

#include <fmt/format.h>

#include <algorithm>

namespace kelvard::rooms {
namespace {

bool isWatching(const Client* client) { return client->watchesLobby && !client->room; }

}  // namespace

void Lobby::admit(Client& client) {
  client.lobby = this;
  clients_.push_back(&client);
  sendListing(client);
}

void Lobby::release(Client& client) {
  leaveRoom(client);
  std::erase(clients_, &client);
  client.lobby = nullptr;
}

void Lobby::createRoom(Client& client, const wire::CreateRoom& request, double now) {
  if (!Room::isAcceptable(request)) return client.tell(wire::RoomRefused{RoomRefusal::BadRequest});
  if (rooms_.contains(request.name)) return client.tell(wire::RoomRefused{RoomRefusal::NameTaken});
  if (rooms_.size() >= kMaxRooms) return client.tell(wire::RoomRefused{RoomRefusal::ServerFull});
  // The creator enters without refusalFor, so it needs no password and may open a room that is
  // closed to others. The map never moves a Room, which keeps client.room valid.
  rooms_.try_emplace(request.name, request, now).first->second.admit(client);
  log_(fmt::format("Room {:?} opened from {}", request.name, client.address));
}

void Lobby::joinRoom(Client& client, const wire::JoinRoom& request) {
  const auto found = rooms_.find(request.name);
  if (found == rooms_.end()) return client.tell(wire::RoomRefused{RoomRefusal::NoSuchRoom});
  if (const auto refusal = found->second.refusalFor(request.password)) return client.tell(wire::RoomRefused{*refusal});
  found->second.admit(client);
}

void Lobby::leaveRoom(Client& client) {
  Room* room = client.room;
  if (!room) return;
  room->release(client);
  if (room->playerCount() > 0) return;
  // Log first: the name belongs to the room that the next line destroys.
  log_(fmt::format("Room {:?} closed", room->name()));
  rooms_.erase(rooms_.find(room->name()));
}

void Lobby::sendListing(Client& client) {
  if (!isWatching(&client)) return;
  client.tell(listing());
  lastListing_.clear();  // the watchers no longer all hold the same one
}

void Lobby::refreshListing(double now) {
  if (now < nextListingAt_ || std::ranges::none_of(clients_, isWatching)) return;
  // Set even when nothing has changed: after a check at 10.0 the next one is at 10.5.
  nextListingAt_ = now + kListingInterval;
  const Broadcast current = listing();
  if (current.bytes == lastListing_) return;
  lastListing_ = current.bytes;
  for (Client* client : clients_) {
    if (isWatching(client)) client->tell(current);
  }
}

Broadcast Lobby::listing() const {
  wire::LobbyState state{.roomCount = static_cast<int>(rooms_.size()),
                         .playersOnline = static_cast<int>(clients_.size())};
  // Hidden rooms still count: rooms of 3 and 2 players, the second hidden, give roomCount 2,
  // playersInRooms 5 and one entry.
  for (const auto& [name, room] : rooms_) {
    state.playersInRooms += room.playerCount();
    if (room.isVisible()) state.rooms.push_back(room.summary());
  }
  return Broadcast(std::move(state));
}

}  // namespace kelvard::rooms
