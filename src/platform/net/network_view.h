#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/network_player.h"
#include "platform/scene/component.h"
#include "protocol/room_terms.h"

namespace kelvard {

class StateStream;

enum class Synchronization {
  Off,
  Unreliable,     // the whole state, every time; an update may be lost
  ReliableDelta,  // only when something has changed, and only that travels; the reader still gets the whole state
};

enum class Ownership {
  Fixed,
  Takeover,  // the owner may hand it on, and anybody may take it; a scene view can only be handed on
};

/// Makes its object the same object on every client of a room. It goes on the root of a template that is created over
/// the network, or on a scene object with a `viewId`. Outside a room, and on a copy that was made locally, the view is
/// mine and calls go nowhere else.
class NetworkView final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  /// In a scene: 1 to 999, each used once. Left at 0 in a template; the session gives every copy its own.
  int viewId = 0;
  Synchronization synchronization = Synchronization::Unreliable;
  Ownership ownership = Ownership::Fixed;
  int sendRate = 10;  // updates a second, up to the session's send rate
  /// The component types on this object whose `OnSerializeState` is called. Empty means all of them.
  std::vector<std::string> observed;

  static void describe(Type<NetworkView>& type);
  /// Inactive objects are found too.
  static Ref<NetworkView> find(int viewId);

  bool isMine() const;
  /// The master, for a scene view or a room-owned object that no player has taken.
  NetworkPlayer owner() const;

  /// Calls the method that the components on this object declare with `remoteCall`, reliably and in order. Arguments
  /// are whatever makes a `Value`, except references; the receiver finds its sender in `network().currentCall()`.
  template <class... Args>
  void call(std::string_view method, RemoteCallTarget target, const Args&... arguments) {
    send(method, target, {}, {Value(arguments)...});
  }
  template <class... Args>
  void call(std::string_view method, const NetworkPlayer& player, const Args&... arguments) {
    send(method, RemoteCallTarget::Others, player.actorNumber(), {Value(arguments)...});
  }

  /// Both hold on this client at once; if the server decides otherwise, its answer puts that right.
  void transferOwnership(int actorNumber);
  void requestOwnership();

  /// Streams this component and no other.
  void observeOnly(const Component& component, Synchronization mode);

  void validate() const override;

 private:
  friend class SharedObjects;

  void onWake() override;
  void send(std::string_view method, RemoteCallTarget target, std::optional<int> onlyTo, Value::List arguments);
  void serialize(StateStream& stream);
  /// Whether the other clients of the room know it.
  bool isShared() const;

  int owner_ = 0;  // an actor number; 0 for the room
  bool wasAnnounced_ = false;
  bool isGone_ = false;  // destroyed over the network, and waiting for the end of the frame
};

}  // namespace kelvard
