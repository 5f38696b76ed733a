/*
 * Handles the network's connection and room events for ConnectMenu, and lets ServerChose connect
 * to a region. A new connection loads the lobby scene, joining the lobby sets the nickname and,
 * during a restart, asks for the last room again, and joining a room loads its map. Refusals and
 * unexpected losses become popups or the lobby's region screen. A loss outside the lobby is also
 * kept in pendingLobbyNotice_, which lobbyLoaded in rooms.cpp shows once. Except for
 * onRoomListChanged, the ConnectMenu handlers do nothing unless isLive().
 */
#include "match/connect/connect_menu.h"

#include <algorithm>

#include "core/account/authentication.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/connect/game_modes.h"
#include "match/lobby/lobby_interface.h"
#include "platform/content/settings.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

// BadRequest leaves the switch and gets the general sentence at the end, as would a value outside
// the enumerators.
std::string refusalText(RoomRefusal reason) {
  switch (reason) {
    case RoomRefusal::NameTaken: return "A room of that name is already open. Choose another name!";
    case RoomRefusal::NoSuchRoom: return "This room has closed. Choose another!";
    case RoomRefusal::Closed: return "This room is not open to new players. Choose another!";
    case RoomRefusal::Full: return "This room is full please choose another!";
    case RoomRefusal::WrongPassword: return "Incorrect Password!";
    case RoomRefusal::ServerFull: return "The region is full. Try again in a moment!";
    case RoomRefusal::NotConnected: return "Not connected to the region. Choose a region again!";
    case RoomRefusal::BadRequest: break;
  }
  return "The region refused the request.";
}

}  // namespace

void ConnectMenu::onConnected() {
  if (!isLive()) return;
  logInfo("Connected to the room service, region {}", regionConnected);
  // A notice kept from an earlier loss is out of date once connected, and the lobby loaded below
  // would otherwise show it.
  pendingLobbyNotice_.clear();
  if (network().inRoom()) network().leaveRoom();
  scenes().load(scene_names::Lobby);
}

void ConnectMenu::onJoinedLobby() {
  if (!isLive()) return;
  logInfo("Joined master server");
  if (Authentication::instance) {
    // The name chosen in the lobby, as the card shows it.
    const Account& account = Authentication::instance->MyAccount;
    const std::string custom = preferences().getString(account_keys::CustomName);
    // A custom name counts only for accounts that are not guests; a guest with one saved still
    // plays under nickOf(username).
    network().setNickName(!custom.empty() && !account.IsGuest ? custom : nickOf(account.username));
  }
  if (isRoomRestarting) network().joinRoom(lastRoomName, lastRoomPassword);
}

// Only raises a flag. FeedMatchListAfterLoad reads the list itself from the network on its own
// timer.
void ConnectMenu::onRoomListChanged() { roomListChanged_ = true; }

void ConnectMenu::onJoinedRoom() {
  if (!isLive()) return;
  if (scenes().current() == scene_names::Lobby) Feedback::ShowPopup("LOADING", Feedback::kUntilSceneChange);
  if (Feedback::instance) Feedback::instance->Loading->setActive(true);
  logInfo("Joined room: {}", network().room().name());
  // The map comes from the room's properties, not from this client's menu selection, so a joiner
  // loads the map that the room was made with.
  start(LoadMap(network().roomProperties().getString(room_keys::MapName)));
  isRoomRestarting = false;
}

// The name is taken by value because the sequence uses it after its first wait, when a reference
// to the caller's temporary would dangle. The queue is paused before the wait, so the pause covers
// both the second and the start of the load.
TimedSequence ConnectMenu::LoadMap(std::string sceneName) {
  network().pauseQueue();
  co_await seconds(1);
  co_await scenes().loadAsync(sceneName);
}

void ConnectMenu::onJoinRoomFailed(RoomRefusal reason) {
  if (!isLive()) return;
  logInfo("Failed on connecting to room");
  Feedback::CloseWaiting();
  // A wrong password is said on the room's own row.
  if (reason != RoomRefusal::WrongPassword) Feedback::ShowPopup(refusalText(reason), Feedback::kNoticeTime);
}

void ConnectMenu::onCreateRoomFailed(RoomRefusal reason) {
  if (!isLive()) return;
  logInfo("Failed on creating room");
  Feedback::CloseWaiting();
  Feedback::ShowPopup(refusalText(reason), Feedback::kNoticeTime);
}

void ConnectMenu::onPlayerJoined(const NetworkPlayer&) {
  if (isLive()) logInfo("Player connected");
}

void ConnectMenu::onDisconnected(DisconnectCause cause) {
  if (!isLive()) return;
  logInfo("Disconnected from the room service");
  // A disconnection that was asked for needs no notice, so nothing is shown or kept.
  if (cause == DisconnectCause::ByRequest) return;
  Feedback::CloseWaiting();
  const std::string region = regionConnected.empty() ? "the region" : regionConnected;
  const std::string notice = cause == DisconnectCause::Unreachable
                                 ? "Could not connect to " + region + ": its server does not answer. Try again later!"
                                 : "Lost the connection to " + region + ". Choose a region to play again!";
  if (scenes().current() == scene_names::Lobby && LobbyInterface::instance)
    return LobbyInterface::instance->ShowRegionsAfterLoss(notice);
  Feedback::ShowPopup(notice, Feedback::kNoticeTime);
  // In the lobby the popup just shown is enough; keeping the notice as well would repeat it at the
  // next lobby load.
  if (scenes().current() == scene_names::Lobby) return;
  // The way back to the lobby closes every popup; the lobby says it again.
  pendingLobbyNotice_ = notice;
}

void ServerChose::describe(Type<ServerChose>& type) {
  type.field("GameVersion", &ServerChose::GameVersion).field("lob", &ServerChose::lob);
  type.method("us", &ServerChose::us)
      .method("eu", &ServerChose::eu)
      .method("au", &ServerChose::au)
      .method("asia", &ServerChose::asia)
      .method("jp", &ServerChose::jp);
}

// A version already set on the object wins; the settings only fill an empty one.
void ServerChose::onWake() {
  if (GameVersion.empty()) GameVersion = settings<VersionSettings>().serverChoice;
}

void ServerChose::connect(std::string_view region) { network().connect(region, GameVersion); }

// Leaves `lob` alone; onDisconnected hides it, whatever the cause.
void ServerChose::chooseserverondisconect() { network().disconnect(); }

void ServerChose::onDisconnected(DisconnectCause) {
  if (lob) lob->setActive(false);
}

}  // namespace kelvard
