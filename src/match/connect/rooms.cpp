/*
 * Creates rooms, prepares the lobby after its scene loads and brings players back together after a
 * match restarts. SceneLoaded directs the flow: the lobby gets its loadout, list and notices,
 * "Loading" starts WaitAndRestartMatch, and other scenes may save the loadout for the way back. In
 * a restart the former master makes the room again through CreateRoom, while the others wait for
 * its name to be listed and join it. The two sides meet only through lastRoomName, so the name
 * must be rebuilt exactly.
 */
#include "match/connect/connect_menu.h"

#include <algorithm>
#include <utility>

#include "core/account/authentication.h"
#include "core/menus/menu_button.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/connect/game_modes.h"
#include "match/lobby/lobby_interface.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

// Paces both the lobby's room list and the polling in WaitAndRestartMatch.
constexpr double kListRefresh = 3;       // seconds
constexpr double kRestartPatience = 30;  // seconds of looking for the room to re-enter

}  // namespace

void ConnectMenu::CreateRoom() {
  std::vector<Weapon>& loadout = *Loadout;
  completeLoadout(loadout);
  // Must come before the duration, the properties and the room name, which all read gameMode.
  if (isRoomRestarting) gameMode = lastGameMode;
  SetPlayerName();
  // An empty name passes this test too, as all_of is true for an empty range. The upper bound of
  // range is excluded, so the number runs from 111 to 998.
  if (std::all_of(playerName.begin(), playerName.end(), [](char c) { return c == ' '; })) {
    playerName = "Player" + std::to_string(dice().range(111, 999));
  }
  const Ref<LobbyInterface> lobby = LobbyInterface::instance;
  // roundDuration is an index into timeOptions here, not minutes. A restart keeps the last
  // duration, except in Zombies, which looks it up again.
  const int minutes =
      (gameMode == modes::Zombies || !isRoomRestarting) ? timeOptions.at(roundDuration) : lastGameDuration;
  RoomOptions options;
  options.properties = {
      {std::string(room_keys::MapName), isRoomRestarting ? lastMapName : allMaps.at(selectedMap).mapName},
      {std::string(room_keys::RoundDuration), minutes},
      {std::string(room_keys::GameMode), gameMode},
      {std::string(room_keys::Password),
       isRoomRestarting ? lastRoomPassword : (lobby && lobby->MatchPassword ? lobby->MatchPassword->text() : "")},
      {std::string(room_keys::Version), VersionChecker::instance ? VersionChecker::instance->currentVersion : 1},
      {std::string(room_keys::Zombies), gameMode == modes::ClearArea ? maxAi : zombies},
      {std::string(room_keys::Soldiers), soldier},
      {std::string(room_keys::ObjectsToSpawn), objectsToSpawn},
      {std::string(room_keys::MaxKills), maxKills}};
  if (gameMode == modes::WaveZombies) options.properties[std::string(room_keys::MaxAiPerPlayer)] = maxAi;
  options.listedProperties = {std::string(room_keys::MapName), std::string(room_keys::RoundDuration),
                              std::string(room_keys::GameMode), std::string(room_keys::Password),
                              std::string(room_keys::Version)};
  // Zombies has a fixed limit of 12 and ignores maxPlayers.
  options.maxPlayers = gameMode == modes::Zombies ? 12 : maxPlayers;
  options.isVisible = false;
  options.isOpen = true;
  std::string base;
  if (isRoomRestarting) {
    // Cuts the mode off so that it can be added again below: "Den: TDM" gives "Den" and then "Den:
    // TDM", the name the others look for. Without a colon, find returns npos and the whole name is
    // kept.
    base = lastRoomName.substr(0, lastRoomName.find(':'));
  } else {
    base = lobby && lobby->MatchName ? lobby->MatchName->text() : "";
    if (base.empty()) base = proposedRoomName("Room");
  }
  newRoomName = base;
  preferences().setString(account_keys::RoomName, base);
  if (scenes().current() == scene_names::Lobby) Feedback::ShowPopup("LOADING", Feedback::kUntilSceneChange);
  network().createRoom(base + ": " + gameMode, options);
  // Cleared only now, because the choices above between old and new values depend on it.
  isRoomRestarting = false;
  wasMaster = false;
  // Replaces the name just used with a proposal for the next room; the saved preference keeps the
  // used one.
  newRoomName = proposedRoomName("Room ");
}

void ConnectMenu::SceneLoaded(const std::string& scene) {
  Feedback::CloseWaiting();
  if (scene == scene_names::Lobby) return lobbyLoaded();
  if (scene == "Loading") {
    start(WaitAndRestartMatch());
    return;
  }
  // Gun Game is left out, so its weapons do not become the loadout that restoreLobbyLoadout brings
  // back.
  if (!directorPlaysGunGame()) oldLoadout = Loadout;
}

// Asks the room rather than gameMode, which is this client's own selection and may differ in a
// joined room.
bool ConnectMenu::directorPlaysGunGame() {
  return network().inRoom() && network().roomProperties().getString(room_keys::GameMode) == modes::GunGame;
}

void ConnectMenu::lobbyLoaded() {
  restoreLobbyLoadout();
  // Must precede the messages below, or it would close them as well.
  Feedback::ClosePopup();
  // The selections are forgotten first, so that the room list's tab is lit anew.
  if (MenuButtonHandler::instance) MenuButtonHandler::instance->ActiveButtons.clear();
  if (LobbyInterface::instance) {
    LobbyInterface::instance->Feed();
    LobbyInterface::instance->SetScreen(1);
  }
  start(FeedMatchListAfterLoad());
  if (Authentication::instance) Authentication::instance->PushProgress();
  if (ShowFailRestartMessage) {
    Feedback::ShowPopup(
        "Your host disconnected and because of this we failed to restart your room :(\nYou can now either create your "
        "own room or join a existing one.",
        Feedback::kNoticeTime);
    ShowFailRestartMessage = false;
  }
  if (pendingLobbyNotice_.empty()) return;
  // Takes the notice and empties the member in one step, so the next lobby load does not repeat
  // it.
  const std::string notice = std::exchange(pendingLobbyNotice_, {});
  if (LobbyInterface::instance) return LobbyInterface::instance->ShowRegionsAfterLoss(notice);
  Feedback::ShowPopup(notice, Feedback::kNoticeTime);
}

void ConnectMenu::restoreLobbyLoadout() {
  if (!oldLoadout->empty()) {
    Loadout = oldLoadout;
    return;
  }
  std::vector<Weapon>& loadout = *Loadout;
  // Drops at most three weapons from the front; the minimum keeps a shorter loadout, say of two,
  // from being erased past its end.
  loadout.erase(loadout.begin(), loadout.begin() + std::min<size_t>(3, loadout.size()));
}

// Looks for the lobby interface again after each wait, so the loop ends once it is gone.
TimedSequence ConnectMenu::FeedMatchListAfterLoad() {
  co_await seconds(kListRefresh);
  while (LobbyInterface::instance) {
    allRooms = network().roomList();
    LobbyInterface::instance->FeedMatchList();
    co_await seconds(kListRefresh);
  }
}

TimedSequence ConnectMenu::WaitAndRestartMatch() {
  while (!network().inLobby()) co_await seconds(kListRefresh);
  // Patience counts from reaching the lobby, so waiting for the old room to disappear uses it up:
  // if that takes 9 seconds, about 21 remain.
  const double since = network().time();
  const auto roomIsListed = [this] {
    const auto& rooms = network().roomList();
    return std::any_of(rooms.begin(), rooms.end(), [this](const RoomInfo& room) { return room.name == lastRoomName; });
  };
  while (roomIsListed()) co_await seconds(kListRefresh);
  // The old room has left the list by now, so its name can be used again. Only the former master
  // makes the new one; the rest look for it.
  if (wasMaster) {
    co_await seconds(1);
    CreateRoom();
    co_return;
  }
  co_await seconds(kListRefresh);
  for (;;) {
    if (network().time() - since > kRestartPatience) {
      // Cleared before the lobby loads, as onJoinedLobby would otherwise ask for the last room
      // again.
      isRoomRestarting = wasMaster = false;
      ShowFailRestartMessage = true;
      scenes().load(scene_names::Lobby);
      co_return;
    }
    if (roomIsListed()) {
      network().joinRoom(lastRoomName, lastRoomPassword);
      co_return;
    }
    co_await seconds(kListRefresh);
  }
}

}  // namespace kelvard
