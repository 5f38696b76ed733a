/*
 * Runs this client's connection, lobby and room as one state machine. Requests go out through the
 * room link, and the callbacks for the client's own actions wait in dueCallbacks_, so they do not
 * run inside the request itself. A lost connection is announced directly instead. The order of the
 * State values matters, because checks compare them with Connected. Leaving, disconnecting and
 * losing the link all go through forgetRoom, which lets go of the room's objects and players.
 */
#include "platform/net/network_session.h"

#include "platform/content/settings.h"
#include "platform/net/match_keeper.h"
#include "platform/net/network_component.h"
#include "platform/net/network_settings.h"
#include "platform/net/remote_calls.h"
#include "platform/net/room_link.h"
#include "platform/net/shared_objects.h"
#include "platform/net/wire_values.h"

namespace kelvard {
namespace {

/// Never cuts through a letter.
std::string_view cutToName(std::string_view text) {
  if (text.size() <= wire::kMaxNameBytes) return text;
  // Looks at the first byte that would be dropped and steps back while it continues a letter. With
  // a limit of 128 and a three-byte letter starting at byte 127, byte 128 is a continuation, so
  // the cut falls at 127 and the whole letter goes.
  size_t length = wire::kMaxNameBytes;
  while (length > 0 && (text[length] & 0xc0) == 0x80) --length;
  return text.substr(0, length);
}

bool isName(std::string_view text) { return text.size() <= wire::kMaxNameBytes; }

std::string addressOf(std::string_view region) {
  const auto& regions = settings<NetworkSettings>().regions;
  const auto found = regions.find(region);
  if (found != regions.end()) return found->second;
  logError("The settings give no address for the region '{}'", region);
  return {};
}

Template templateNamed(std::string_view resourceName) {
  const Template found = Template::find(resourceName);
  if (!found) throw std::invalid_argument(fmt::format("there is no template '{}'", resourceName));
  return found;
}

}  // namespace

NetworkSession& network() {
  static Static<NetworkSession> session;
  return *session;
}

NetworkSession::NetworkSession() : localPlayer_(NetworkPlayer::Record{}) {}

void NetworkSession::connect(std::string_view region, std::string_view version) {
  // Ends whatever connection or room there was, without any callback for it.
  forgetConnection();
  state_ = State::Connecting;
  wantsLobby_ = true;
  roomLink().open(addressOf(region));
  roomLink().send(wire::Hello{.region = std::string(region), .version = std::string(version)});
  roomLink().send(wire::SetProfile{localPlayer_.nickName(), toWire(playerProperties().all())});
}

void NetworkSession::disconnect() {
  if (state_ == State::Disconnected) return;
  forgetConnection();
  dueCallbacks_.push_back([](NetworkComponent& c) { c.onDisconnected(DisconnectCause::ByRequest); });
}

void NetworkSession::handleLostConnection() {
  // Must be read before forgetConnection resets the state. A link that fails while still
  // Connecting counts as Unreachable.
  const DisconnectCause cause = isConnected() ? DisconnectCause::ConnectionLost : DisconnectCause::Unreachable;
  forgetConnection();
  announce([cause](NetworkComponent& c) { c.onDisconnected(cause); });
}

void NetworkSession::forgetConnection() {
  // Has to come before the state is set below, since leaving a room puts it back to Connected.
  forgetRoom();
  roomLink().close();
  state_ = State::Disconnected;
  queuePaused_ = inLobby_ = false;
  unansweredLeaves_ = roomCount_ = playersInRooms_ = playersOnline_ = 0;
  roomList_.clear();
}

// Leaving clears the local list at once, whereas inLobby_ is not set here on joining.
void NetworkSession::watchLobby(bool watching) {
  wantsLobby_ = watching;
  roomLink().send(wire::WatchLobby{watching});
  if (watching) return;
  inLobby_ = false;
  roomList_.clear();
}

double NetworkSession::time() const {
  if (!isConnected()) return realTime();
  const double serverTime = roomLink().clock().serverTime();
  // A room created at server time 500 reads 1012.5 when the server clock is at 512.5.
  return inRoom() ? wire::kRoomEpoch + serverTime - roomCreatedAt_ : serverTime;
}

int NetworkSession::ping() const { return static_cast<int>(std::lround(roomLink().clock().roundTrip() * 1000)); }

void NetworkSession::createRoom(std::string_view name, const RoomOptions& options) {
  const auto password = options.properties.find(wire::kPasswordKey);
  // No password is fine; one that is given is measured as text, against the same limit that
  // joinRoom applies.
  const bool passwordFits = password == options.properties.end() || isName(password->second.toText());
  if (!mayEnterRoom(State::Creating, isName(name) && passwordFits)) return;
  roomLink().send(wire::CreateRoom{std::string(name),
                                   options.maxPlayers,
                                   {options.isVisible, options.isOpen},
                                   toWire(options.properties),
                                   options.listedProperties});
  state_ = State::Creating;
}

void NetworkSession::joinRoom(std::string_view name, std::string_view password) {
  if (!mayEnterRoom(State::Joining, isName(name) && isName(password))) return;
  roomLink().send(wire::JoinRoom{std::string(name), std::string(password)});
  state_ = State::Joining;
}

// A call during another request or in a room is dropped without a callback, because those states
// rank above Connected. The other refusals are reported through refuse.
bool NetworkSession::mayEnterRoom(State request, bool isWellFormed) {
  if (state_ > State::Connected) return false;
  if (isConnected() && isWellFormed) return true;
  refuse(request, isConnected() ? RoomRefusal::BadRequest : RoomRefusal::NotConnected);
  return false;
}

void NetworkSession::refuse(State request, RoomRefusal reason) {
  // Captures by copy, since the callback runs after this method has returned.
  dueCallbacks_.push_back([=](NetworkComponent& c) {
    request == State::Creating ? c.onCreateRoomFailed(reason) : c.onJoinRoomFailed(reason);
  });
}

void NetworkSession::leaveRoom() {
  if (state_ <= State::Connected) return;
  // Giving up a request that is still pending brings no onLeftRoom.
  if (inRoom()) dueCallbacks_.push_back([](NetworkComponent& c) { c.onLeftRoom(); });
  forgetRoom();
  // Needed for a pending request, where forgetRoom returns early and clears nothing.
  playerProperties().values_.clear();
  roomLink().send(wire::LeaveRoom{});
  ++unansweredLeaves_;
  state_ = State::Connected;
  queuePaused_ = false;
}

void NetworkSession::forgetRoom() {
  if (!inRoom()) return;
  sharedObjects().dropRoom();
  // Must run before room_ is emptied, which also empties the player list. Handles kept elsewhere
  // then read as inactive, except the local player's, which lives on with number 0.
  for (const NetworkPlayer& player : players()) player.record().hasLeft = player != localPlayer_;
  localPlayer_.record().number = 0;
  playerProperties().values_.clear();
  room_ = {};
  state_ = State::Connected;
}

void NetworkSession::setNickName(std::string_view name) {
  localPlayer_.record().nickName = std::string(cutToName(name));
  roomLink().send(wire::SetProfile{.nickName = localPlayer_.nickName()});
}

NetworkPlayer NetworkSession::player(int actorNumber) const {
  // Comes first so that the local player is also found outside a room, under number 0.
  if (actorNumber == localPlayer_.actorNumber()) return localPlayer_;
  const auto found = std::ranges::find(players(), actorNumber, &NetworkPlayer::actorNumber);
  return found == players().end() ? NetworkPlayer() : *found;
}

// Each call for a leaver makes a new record. As handles compare by record, two results for the
// same leaver are not equal; compare their actor numbers instead.
NetworkPlayer NetworkSession::playerOrLeaver(int actorNumber) const {
  const NetworkPlayer present = player(actorNumber);
  return present ? present : NetworkPlayer({.number = actorNumber, .hasLeft = true});
}

// The check guards front(), which is undefined on an empty list.
NetworkPlayer NetworkSession::masterClient() const { return inRoom() ? players().front() : NetworkPlayer(); }

Ref<SceneObject> NetworkSession::instantiate(const Template& original, Vec3 position, Quat rotation) {
  return sharedObjects().create(original, position, rotation, localPlayer_.actorNumber());
}

Ref<SceneObject> NetworkSession::instantiate(std::string_view resourceName, Vec3 position, Quat rotation) {
  return instantiate(templateNamed(resourceName), position, rotation);
}

Ref<SceneObject> NetworkSession::instantiateRoomObject(const Template& original, Vec3 position, Quat rotation) {
  if (inRoom() && !isMasterClient()) return {};
  return sharedObjects().create(original, position, rotation, wire::kTheRoom);
}

Ref<SceneObject> NetworkSession::instantiateRoomObject(std::string_view resourceName, Vec3 position, Quat rotation) {
  // The template is looked up before the master check, so an unknown name throws on every client,
  // even one that would get an empty reference.
  return instantiateRoomObject(templateNamed(resourceName), position, rotation);
}

void NetworkSession::destroy(const Ref<SceneObject>& object) {
  if (object) sharedObjects().destroyEverywhere(*object);
}

RemoteCallInfo NetworkSession::currentCall() const {
  const RemoteCallInfo* running = runningRemoteCall();
  return running ? *running : RemoteCallInfo{};
}

void NetworkSession::send() {
  // Streams before the flush, so that the updates it queues can go out with it.
  if (inRoom()) sharedObjects().streamDueViews();
  roomLink().flush();
}

void NetworkSession::noteSceneChange(const std::string& scene) {
  sharedObjects().forgetScene();
  if (inRoom()) matchKeeper().enterScene(scene);
}

void NetworkSession::announcePlayerChange(const NetworkPlayer& player, const Value::Map& changes) {
  dueCallbacks_.push_back([=](NetworkComponent& c) { c.onPlayerPropertiesChanged(player, changes); });
}

void NetworkSession::announce(const Callback& callback) {
  for (const Ref<NetworkComponent>& listener : findAll<NetworkComponent>()) {
    // Checked for each one, because an earlier callback may have destroyed a later listener.
    if (listener) listener->guarded([&] { callback(*listener); });
  }
}

}  // namespace kelvard
