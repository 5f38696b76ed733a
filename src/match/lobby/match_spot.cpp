/*
 * Shows one room as a row of the list and asks the server to join it.
 * LobbyInterface::FeedMatchList fills the row through Feed, JoinMatch works on the room stored
 * there, and a refusal comes back through onJoinRoomFailed.
 */
#include "match/lobby/match_spot.h"

#include "core/services/feedback.h"
#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "match/lobby/lobby_interface.h"
#include "platform/ui/image.h"

namespace kelvard {
namespace {

constexpr float kRefusalTime = 2;  // seconds

}  // namespace

void MatchSpot::describe(Type<MatchSpot>& type) {
  type.field("MatchName", &MatchSpot::MatchName)
      .field("MapName", &MatchSpot::MapName)
      .field("Players", &MatchSpot::Players)
      .field("lockSprite", &MatchSpot::lockSprite)
      .field("PassObject", &MatchSpot::PassObject)
      .field("PasswordAdvice", &MatchSpot::PasswordAdvice)
      .field("PasswordInput", &MatchSpot::PasswordInput)
      .field("HoverColor", &MatchSpot::HoverColor);
  type.method("JoinMatch", &MatchSpot::JoinMatch);
}

// The colour is taken before any hover changes it, so that onPointerExit can restore it.
void MatchSpot::onWake() { ownColor_ = get<Image>()->color; }

void MatchSpot::Feed(const RoomInfo& entry) {
  // The list finds this row again by the name stored here.
  room = entry;
  // Room names are as their makers typed them.
  MatchName->setPlainText(room.name);
  MapName->setPlainText(room.properties.getString(room_keys::MapName));
  Players->setText(std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers));
  if (lockSprite) lockSprite->setActive(room.needsPassword());
}

void MatchSpot::JoinMatch() {
  const Ref<VersionChecker> checker = VersionChecker::instance;
  // Only a higher number is turned away: with currentVersion 3, a room of 4 brings the popup,
  // while 3 and 2 go on.
  if (checker && room.properties.getInt(room_keys::Version) > checker->currentVersion) {
    if (checker->popup) checker->popup->setActive(true);
    return;
  }
  ConnectMenu& settings = **ConnectMenu::instance;
  completeLoadout(*settings.Loadout);
  std::string password;
  if (room.needsPassword()) {
    // A locked room takes two calls: the first opens the password field and stops, the second
    // sends what was typed.
    if (!PassObject->activeSelf()) {
      PassObject->setActive(true);
      PasswordInput->activate();
      return;
    }
    // Only the server knows the password; it refuses a wrong one.
    password = PasswordInput->text();
    PasswordAdvice->setText("");
  }
  // A maximum of 0 means no limit here: 8 of 8 is refused, 8 of 0 goes on.
  if (room.playerCount >= room.maxPlayers && room.maxPlayers > 0) {
    Feedback::ShowPopup("This room is full please choose another!", kRefusalTime);
    return;
  }
  // Set before the request, so that a refusal finds the row already marked.
  asked_ = true;
  if (Feedback::instance) Feedback::instance->Loading->setActive(true);
  network().joinRoom(room.name, password);
}

void MatchSpot::onJoinRoomFailed(RoomRefusal reason) {
  // Only the row that asked reacts, and the mark is cleared so that one request is answered once.
  if (!std::exchange(asked_, false)) return;
  if (reason == RoomRefusal::WrongPassword && PasswordAdvice) PasswordAdvice->setText("Incorrect Password!");
}

// Resets whatever scale the row was given, after each frame.
void MatchSpot::afterFrame() { object().setLocalScale(Vec3(1)); }

void MatchSpot::onPointerEnter(const PointerEvent&) { get<Image>()->color = HoverColor; }
void MatchSpot::onPointerExit(const PointerEvent&) { get<Image>()->color = ThemeColor(ownColor_); }

}  // namespace kelvard
