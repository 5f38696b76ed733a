#pragma once

#include <optional>

#include "protocol/datum.h"
#include "protocol/limits.h"
#include "protocol/room_terms.h"

// Every message of the room service. `fields` lists a message's members in the order they travel, for writing and
// reading alike. A text member holds at most `kMaxNameBytes`, a list at most `kMaxItems`, and every number is finite.
// No message of a client names its sender: the server knows the connection.

namespace kelvard::wire {

enum class StreamKind {
  Unreliable,  // an update; `Unchanged` refers to the base
  Reliable,    // an update, which then becomes the base
  BaseOnly,    // a new base for unreliable updates to refer to
};

constexpr auto lastOf(RemoteCallTarget) { return RemoteCallTarget::AllBufferedViaServer; }
constexpr auto lastOf(RoomRefusal) { return RoomRefusal::NotConnected; }
constexpr auto lastOf(StreamKind) { return StreamKind::BaseOnly; }

constexpr bool isViaServer(RemoteCallTarget target) {
  return target == RemoteCallTarget::AllViaServer || target == RemoteCallTarget::AllBufferedViaServer;
}
constexpr bool isBuffered(RemoteCallTarget target) {
  using enum RemoteCallTarget;
  return target == AllBuffered || target == OthersBuffered || target == AllBufferedViaServer;
}

// Parts of messages

struct RoomSummary {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  Properties listed;
  static void fields(auto& m, auto& io) { io(m.name, m.playerCount, m.maxPlayers, m.isOpen, m.listed); }
};

struct Profile {
  int number = 0;
  int userId = 0;
  std::string nickName;
  Properties properties;
  static void fields(auto& m, auto& io) { io(m.number, m.userId, m.nickName, m.properties); }
};

// In both directions

struct RoomAccess {
  bool isVisible = true;
  bool isOpen = true;
  static void fields(auto& m, auto& io) { io(m.isVisible, m.isOpen); }
};

struct CreateObject {
  int view = 0;
  std::string templateName;
  Float3 position{};
  Rotation rotation;
  bool roomOwned = false;
  bool transferable = false;
  static void fields(auto& m, auto& io) {
    io(m.view, m.templateName, m.position, m.rotation.xyzw, m.roomOwned, m.transferable);
  }
};

struct DestroyObject {
  int view = 0;
  static void fields(auto& m, auto& io) { io(m.view); }
};

/// The server answers a refused change with the true owner.
struct ChangeOwner {
  int view = 0;
  int owner = kTheRoom;
  static void fields(auto& m, auto& io) { io(m.view, m.owner); }
};

struct Stream {
  int view = 0;
  StreamKind kind = StreamKind::Unreliable;
  Data values;
  static void fields(auto& m, auto& io) { io(m.view, m.kind, m.values); }
};

/// The sender has loaded a map for this match. The server repeats it to the sender, ahead of all that the match holds.
struct EnterMatch {
  int number = 0;
  std::string scene;
  static void fields(auto& m, auto& io) { io(m.number, m.scene); }
};

// From a client

struct Hello {
  int protocol = kProtocolVersion;
  std::string region;
  std::string version;
  static void fields(auto& m, auto& io) { io(m.protocol, m.region, m.version); }
};

struct Ping {
  double clientTime = 0;
  static void fields(auto& m, auto& io) { io(m.clientTime); }
};

struct WatchLobby {
  bool watching = true;
  static void fields(auto& m, auto& io) { io(m.watching); }
};

struct SetProfile {
  std::optional<std::string> nickName;
  Properties changes;
  static void fields(auto& m, auto& io) { io(m.nickName, m.changes); }
};

struct CreateRoom {
  std::string name;
  int maxPlayers = 0;  // 0: as many as the server allows
  RoomAccess access;
  Properties properties;
  std::vector<std::string> listedKeys;
  static void fields(auto& m, auto& io) { io(m.name, m.maxPlayers, m.access, m.properties, m.listedKeys); }
};

struct JoinRoom {
  std::string name;
  std::string password;
  static void fields(auto& m, auto& io) { io(m.name, m.password); }
};

/// Also clears the sender's player properties.
struct LeaveRoom {
  static void fields(auto&, auto&) {}
};

/// Each of these two is answered by exactly one `RoomChanged`, which is empty if the change was refused.
struct SetRoomProperties {
  Properties changes;
  static void fields(auto& m, auto& io) { io(m.changes); }
};
struct AddToCounter {
  std::string key;
  int amount = 0;
  static void fields(auto& m, auto& io) { io(m.key, m.amount); }
};

struct Call {
  int view = 0;
  std::string method;
  Data arguments;
  RemoteCallTarget target = RemoteCallTarget::All;
  std::optional<int> onlyTo;  // a player's number, in place of the target
  static void fields(auto& m, auto& io) { io(m.view, m.method, m.arguments, m.target, m.onlyTo); }
};

// From the server

struct Welcome {
  int userId = 0;
  double serverTime = 0;
  static void fields(auto& m, auto& io) { io(m.userId, m.serverTime); }
};

struct Pong {
  double clientTime = 0;
  double serverTime = 0;
  static void fields(auto& m, auto& io) { io(m.clientTime, m.serverTime); }
};

struct LobbyState {
  std::vector<RoomSummary> rooms;
  int roomCount = 0;
  int playersInRooms = 0;
  int playersOnline = 0;
  static void fields(auto& m, auto& io) { io(m.rooms, m.roomCount, m.playersInRooms, m.playersOnline); }
};

struct RoomRefused {
  RoomRefusal reason = RoomRefusal::BadRequest;
  static void fields(auto& m, auto& io) { io(m.reason); }
};

struct RoomJoined {
  std::string name;
  int maxPlayers = 0;
  RoomAccess access;
  Properties properties;
  double createdAt = 0;
  int match = 0;
  /// Longest present first: the master leads, and the joiner comes last.
  std::vector<Profile> players;
  static void fields(auto& m, auto& io) {
    io(m.name, m.maxPlayers, m.access, m.properties, m.createdAt, m.match, m.players);
  }
};

/// Nothing more of that room follows.
struct RoomLeft {
  static void fields(auto&, auto&) {}
};

struct PlayerJoined {
  Profile profile;
  static void fields(auto& m, auto& io) { io(m.profile); }
};

struct PlayerLeft {
  int player = 0;
  static void fields(auto& m, auto& io) { io(m.player); }
};

struct PlayerChanged {
  int player = 0;
  SetProfile change;
  static void fields(auto& m, auto& io) { io(m.player, m.change); }
};

struct RoomChanged {
  int writer = 0;
  Properties changes;
  static void fields(auto& m, auto& io) { io(m.writer, m.changes); }
};

/// The match that the master is in, which is where everybody belongs.
struct MasterMatch {
  EnterMatch match;
  static void fields(auto& m, auto& io) { io(m.match); }
};

struct ObjectCreated {
  CreateObject object;
  int owner = kTheRoom;
  static void fields(auto& m, auto& io) { io(m.object, m.owner); }
};

/// What the sender was when the server got the call; a buffered call keeps that.
struct Called {
  int view = 0;
  std::string method;
  Data arguments;
  int sender = 0;
  bool byMaster = false;
  bool byOwner = false;
  static void fields(auto& m, auto& io) { io(m.view, m.method, m.arguments, m.sender, m.byMaster, m.byOwner); }
};

/// A message's place in its list is its type byte.
using ClientMessage =
    std::variant<Hello, Ping, WatchLobby, SetProfile, CreateRoom, JoinRoom, LeaveRoom, RoomAccess, SetRoomProperties,
                 AddToCounter, EnterMatch, CreateObject, DestroyObject, ChangeOwner, Call, Stream>;
using ServerMessage = std::variant<Welcome, Pong, LobbyState, RoomRefused, RoomJoined, RoomLeft, PlayerJoined,
                                   PlayerLeft, PlayerChanged, RoomAccess, RoomChanged, MasterMatch, EnterMatch,
                                   ObjectCreated, DestroyObject, ChangeOwner, Called, Stream>;

}  // namespace kelvard::wire
