#pragma once

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/net/state_stream.h"

namespace kelvard {

/// The base of a component that has a `NetworkView`, hears the session's news, or both.
///
///     type.remoteCall("DoDamage", &PlayerDamage::DoDamage, Caller::Anyone);
///     view().call("DoDamage", RemoteCallTarget::All, amount, network().localPlayer());
///
/// The callbacks reach every such component on an active object, even a switched-off one, at the start of a frame.
class NetworkComponent : public Component {
 public:
  /// The view on this object or its nearest ancestor. Throws if there is none.
  NetworkView& view() const { return *findView(); }
  Ref<NetworkView> findView() const;
  /// True without a view too.
  bool isMine() const;

  /// Writes on the owner and reads on everybody else, for a component on the view's own object.
  virtual void OnSerializeState(StateStream&) {}

  /// Once for each `connect`; the lobby is joined right after.
  virtual void onConnected() {}
  /// Also when connecting has failed. The room, if there was one, is gone by now.
  virtual void onDisconnected(DisconnectCause) {}
  /// After connecting and after leaving a room; the room list is there.
  virtual void onJoinedLobby() {}
  virtual void onRoomListChanged() {}

  /// On the creator, just before `onJoinedRoom`.
  virtual void onCreatedRoom() {}
  /// The room's objects and buffered calls follow from the next frame on, unless the queue is paused here.
  virtual void onJoinedRoom() {}
  virtual void onCreateRoomFailed(RoomRefusal) {}
  virtual void onJoinRoomFailed(RoomRefusal) {}
  /// After `leaveRoom` only.
  virtual void onLeftRoom() {}

  virtual void onPlayerJoined(const NetworkPlayer&) {}
  /// The player list and the master role have changed by now.
  virtual void onPlayerLeft(const NetworkPlayer&) {}
  virtual void onMasterClientSwitched(const NetworkPlayer& /*newMaster*/) {}
  /// These two report this client's own writes as well.
  virtual void onRoomPropertiesChanged(const Value::Map& /*changes*/) {}
  virtual void onPlayerPropertiesChanged(const NetworkPlayer&, const Value::Map& /*changes*/) {}

 private:
  mutable Ref<NetworkView> view_;
};

}  // namespace kelvard
