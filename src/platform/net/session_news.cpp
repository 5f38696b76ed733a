// What the session does with each message of the server.

#include "platform/net/match_keeper.h"
#include "platform/net/network_component.h"
#include "platform/net/room_link.h"
#include "platform/net/shared_objects.h"
#include "platform/net/wire_values.h"

namespace kelvard {

// Visits one server message at a time and brings the session and its room up to date before any
// component hears of it, so callbacks see the new state. The call operator first checks whether
// the message still suits the session; the handlers then cover what is particular to each kind.
class NetworkSession::News {
 public:
  explicit News(NetworkSession& session) : session_(session), room_(session.room_) {}

  /// A message that does not fit the session's state is left over from an earlier one, and is dropped.
  template <class Message>
  void operator()(const Message& message) {
    if constexpr (OneOf<Message, wire::Welcome, wire::Pong, wire::RoomLeft>) {
      handle(message);
    } else if constexpr (OneOf<Message, wire::LobbyState, wire::RoomRefused, wire::RoomJoined>) {
      // While a leave is unanswered, a lobby list, refusal or join may still belong to the time
      // before it, so all three are dropped until the count is back at 0.
      if (session_.isConnected() && !session_.inRoom() && session_.unansweredLeaves_ == 0) handle(message);
    } else if constexpr (requires { sharedObjects().handle(message); }) {
      // Whatever the shared objects have a handler for is picked out at compile time, and needs
      // the match to be in step as well as a room.
      if (session_.inRoom() && matchKeeper().isInStep()) sharedObjects().handle(message);
    } else {
      if (session_.inRoom()) handle(message);
    }
  }

 private:
  void handle(const wire::Pong&) {}

  void handle(const wire::Welcome& welcome) {
    if (!session_.isConnecting()) return;
    session_.state_ = State::Connected;
    session_.localPlayer_.record().userId = std::to_string(welcome.userId);
    announce([](NetworkComponent& c) { c.onConnected(); });
  }

  void handle(const wire::LobbyState& lobby) {
    if (!session_.wantsLobby_) return;
    session_.roomList_.clear();
    for (const wire::RoomSummary& room : lobby.rooms) {
      RoomInfo& info = session_.roomList_.emplace_back(room.name, room.playerCount, room.maxPlayers, room.isOpen);
      info.properties.apply(fromWire(room.listed));
    }
    session_.roomCount_ = lobby.roomCount;
    session_.playersInRooms_ = lobby.playersInRooms;
    session_.playersOnline_ = lobby.playersOnline;
    // The old flag decides: only the first list after entering announces the lobby, while every
    // list announces the rooms.
    if (!std::exchange(session_.inLobby_, true)) announce([](NetworkComponent& c) { c.onJoinedLobby(); });
    announce([](NetworkComponent& c) { c.onRoomListChanged(); });
  }

  void handle(const wire::RoomRefused& refused) {
    if (session_.state_ == State::Connected) return;
    // The exchange hands over what was being attempted, and the session is already connected again
    // when the refusal is reported.
    session_.refuse(std::exchange(session_.state_, State::Connected), refused.reason);
  }

  void handle(const wire::RoomJoined& joined) {
    if (session_.state_ == State::Connected || joined.players.empty()) return;
    const bool created = std::exchange(session_.state_, State::InRoom) == State::Creating;
    session_.inLobby_ = false;
    session_.roomList_.clear();
    session_.roomCreatedAt_ = joined.createdAt;
    takeRoom(joined);
    matchKeeper().join(joined.match);
    if (created) announce([](NetworkComponent& c) { c.onCreatedRoom(); });
    announce([](NetworkComponent& c) { c.onJoinedRoom(); });
  }

  void takeRoom(const wire::RoomJoined& joined) {
    room_.name_ = joined.name;
    room_.maxPlayers_ = joined.maxPlayers;
    handle(joined.access);
    room_.properties_.confirm(fromWire(joined.properties), false);
    // The last profile is this client's own. Of three, the first two become new players, and the
    // third only gives the local player its number.
    for (const wire::Profile& other : std::span(joined.players).first(joined.players.size() - 1)) addPlayer(other);
    // The number is multiplied into view ids, and 0 stands for the room, so it is kept within the
    // range of players.
    session_.localPlayer_.record().number = std::clamp(joined.players.back().number, 1, wire::kLastPlayerNumber);
    room_.players_.push_back(session_.localPlayer_);
  }

  NetworkPlayer addPlayer(const wire::Profile& profile) {
    const NetworkPlayer player({profile.number, std::to_string(profile.userId), profile.nickName});
    player.properties().apply(fromWire(profile.properties));
    return room_.players_.emplace_back(player);
  }

  // Held at 0, since a negative count would fail the check for 0 above and shut out later joins.
  void handle(const wire::RoomLeft&) { session_.unansweredLeaves_ = std::max(session_.unansweredLeaves_ - 1, 0); }

  void handle(const wire::PlayerJoined& joined) {
    if (room_.playerCount() >= wire::kMaxRoomPlayers) return;
    const NetworkPlayer player = addPlayer(joined.profile);
    announce([&](NetworkComponent& c) { c.onPlayerJoined(player); });
  }

  void handle(const wire::PlayerLeft& left) {
    const NetworkPlayer player = session_.player(left.player);
    if (!player || player.isLocal()) return;
    // Whether the leaver was master is asked before the erase and the successor after it, because
    // the master is the first in the list. Both are settled before the callbacks, which may leave
    // the room.
    const bool wasMaster = player.isMasterClient();
    std::erase(room_.players_, player);
    player.record().hasLeft = true;
    const NetworkPlayer master = session_.masterClient();
    announce([&](NetworkComponent& c) { c.onPlayerLeft(player); });
    if (wasMaster && session_.inRoom()) announce([&](NetworkComponent& c) { c.onMasterClientSwitched(master); });
  }

  void handle(const wire::PlayerChanged& changed) {
    const NetworkPlayer player = session_.player(changed.player);
    if (!player) return;
    if (changed.change.nickName) player.record().nickName = *changed.change.nickName;
    const Value::Map changes = fromWire(changed.change.changes);
    player.properties().apply(changes);
    if (!changes.empty()) announce([&](NetworkComponent& c) { c.onPlayerPropertiesChanged(player, changes); });
  }

  void handle(const wire::RoomAccess& access) {
    room_.isVisible_ = access.isVisible;
    room_.isOpen_ = access.isOpen;
  }

  void handle(const wire::RoomChanged& changed) {
    const Value::Map changes = fromWire(changed.changes);
    room_.properties_.confirm(changes, changed.writer == session_.localPlayer_.actorNumber());
    if (!changes.empty()) announce([&](NetworkComponent& c) { c.onRoomPropertiesChanged(changes); });
  }

  void handle(const wire::MasterMatch& master) { matchKeeper().noteMasterMatch(master.match); }
  void handle(const wire::EnterMatch&) { matchKeeper().noteAnswer(); }

  NetworkSession& session_;
  Room& room_;
};

void NetworkSession::receive() {
  RoomLink& link = roomLink();
  link.poll(queuePaused_);
  // The list is emptied before it is run, so a callback that is added meanwhile waits for the next
  // receive.
  for (const Callback& callback : std::exchange(dueCallbacks_, {})) announce(callback);
  if (inRoom() && !queuePaused_) matchKeeper().takePart();

  // Asked again for each message, because a handler may pause the queue; the rest then stays in
  // the link for later.
  while (!queuePaused_) {
    const std::optional<wire::ServerMessage> message = link.next();
    // A lost connection is reported only once the inbox is empty, so what arrived before the loss
    // is still handled.
    if (!message) return link.isLost() ? handleLostConnection() : void();
    std::visit(News(*this), *message);
    // A scene that `onJoinedRoom` asks for loads at the end of this frame, and the room's objects belong into it.
    if (std::holds_alternative<wire::RoomJoined>(*message)) return;
  }
}

}  // namespace kelvard
