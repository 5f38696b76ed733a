#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/room.h"
#include "platform/scene/objects.h"
#include "protocol/room_terms.h"

namespace kelvard {

class NetworkComponent;
class NetworkView;

enum class DisconnectCause { ByRequest, Unreachable, ConnectionLost };

/// Who sent a RemoteCall, as the server vouches.
struct RemoteCallInfo {
  NetworkPlayer sender;
  bool byMaster = false;
  bool byOwner = false;
};

/// This application's connection to the room service. Nothing here waits: results arrive as the callbacks of
/// `NetworkComponent`. Sending what cannot travel (a reference, a number that is not finite, a text of over 2048 bytes,
/// a name of over 128) throws.
///
/// Loading a scene while playing in a room begins the room's next match: the last one's objects and buffered calls are
/// dropped, and the new one's are handed over, whoever loaded first.
class NetworkSession {
 public:
  static constexpr int kSendRate = 20;  // how often in a second the views are asked whether an update is due

  NetworkSession();

  // Connection and lobby

  /// Clients meet only if region and version agree. Replaces any connection that there is, and resumes the queue.
  void connect(std::string_view region, std::string_view version);
  void disconnect();
  bool isConnecting() const { return state_ == State::Connecting; }
  bool isConnected() const { return state_ >= State::Connected; }

  /// The lobby is joined by itself after connecting and after leaving a room.
  void joinLobby() { watchLobby(true); }
  void leaveLobby() { watchLobby(false); }
  bool inLobby() const { return inLobby_; }
  const std::vector<RoomInfo>& roomList() const { return roomList_; }
  int roomCount() const { return roomCount_; }
  int playersInRooms() const { return playersInRooms_; }
  int playersOnline() const { return playersOnline_; }

  /// Seconds that all clients agree on; it never runs backwards, except on entering or leaving a room. In a room it
  /// counts from 1000 at the room's creation.
  double time() const;
  /// The round trip in milliseconds.
  int ping() const;

  /// While it is paused, nothing that arrives is handled, a lost connection included.
  void pauseQueue() { queuePaused_ = true; }
  void resumeQueue() { queuePaused_ = false; }
  bool isQueuePaused() const { return queuePaused_; }

  // Rooms

  /// Both do nothing while another request is under way or a room is joined.
  void createRoom(std::string_view name, const RoomOptions& options);
  void joinRoom(std::string_view name, std::string_view password = {});
  /// Takes effect at once, resumes the queue, and destroys all that was created over the network.
  void leaveRoom();
  bool inRoom() const { return state_ == State::InRoom; }
  Room& room() { return room_; }
  RoomProperties& roomProperties() { return room_.properties(); }

  // Players

  const NetworkPlayer& localPlayer() const { return localPlayer_; }
  PlayerProperties& playerProperties() const { return localPlayer_.properties(); }
  /// Cut to 128 bytes.
  void setNickName(std::string_view name);
  const std::vector<NetworkPlayer>& players() const { return room_.players(); }
  /// Empty if nobody in the room has this number.
  NetworkPlayer player(int actorNumber) const;
  /// Like `player`, but gives an inactive player for a number that has left.
  NetworkPlayer playerOrLeaver(int actorNumber) const;
  /// The longest-present player. Outside a room there is none.
  NetworkPlayer masterClient() const;
  bool isMasterClient() const { return inRoom() && room_.players().front() == localPlayer_; }

  // Objects

  /// Creates the object on every client, for as long as its owner, this player, stays. The template's root needs a
  /// `NetworkView`, which has id and owner before anything wakes. Outside a room the object is local.
  Ref<SceneObject> instantiate(const Template& original, Vec3 position, Quat rotation = {});
  Ref<SceneObject> instantiate(std::string_view resourceName, Vec3 position, Quat rotation = {});
  /// The same for an object that the room owns and that outlasts any player. In a room, only the master gets one.
  Ref<SceneObject> instantiateRoomObject(const Template& original, Vec3 position, Quat rotation = {});
  Ref<SceneObject> instantiateRoomObject(std::string_view resourceName, Vec3 position, Quat rotation = {});
  /// On every client, at the end of its frame; only the owner or the master can. An object that is not shared is
  /// destroyed locally, and an empty reference is ignored.
  void destroy(const Ref<SceneObject>& object);

  /// For a receiver of a RemoteCall, up to its first wait. Anywhere else the sender is empty.
  RemoteCallInfo currentCall() const;

  // For the frame loop

  void receive();
  void send();
  /// After the old scene is gone and before the new one wakes.
  void noteSceneChange(const std::string& scene);

 private:
  friend class PlayerProperties;
  class News;
  using Callback = std::function<void(NetworkComponent&)>;
  enum class State { Disconnected, Connecting, Connected, Creating, Joining, InRoom };

  void watchLobby(bool watching);
  bool mayEnterRoom(State request, bool isWellFormed);
  void refuse(State request, RoomRefusal reason);
  void forgetRoom();
  void forgetConnection();
  void handleLostConnection();
  void announcePlayerChange(const NetworkPlayer& player, const Value::Map& changes);
  static void announce(const Callback& callback);

  State state_ = State::Disconnected;
  bool queuePaused_ = false;
  bool wantsLobby_ = false;
  bool inLobby_ = false;
  /// While the server has not answered every `leaveRoom`, what arrives belongs to a room that is left.
  int unansweredLeaves_ = 0;
  std::vector<RoomInfo> roomList_;
  int roomCount_ = 0;
  int playersInRooms_ = 0;
  int playersOnline_ = 0;
  Room room_;
  double roomCreatedAt_ = 0;
  NetworkPlayer localPlayer_;
  /// Results of this client's own requests, for the next frame.
  std::vector<Callback> dueCallbacks_;
};

/// The current application's.
NetworkSession& network();

}  // namespace kelvard
