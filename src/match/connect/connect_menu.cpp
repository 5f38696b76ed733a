#include "match/connect/connect_menu.h"

#include <algorithm>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/menus/menu_button.h"
#include "core/services/feedback.h"
#include "core/services/prefs_handler.h"
#include "match/connect/game_modes.h"
#include "match/lobby/lobby_interface.h"
#include "platform/content/settings.h"
#include "platform/render/screen.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

constexpr float kWaitForScene = 1000;  // seconds: the popup stays until the scene changes
constexpr float kFailureTime = 10;
constexpr int kFrameRate = 300;
constexpr double kListRefresh = 3;       // seconds
constexpr double kRestartPatience = 30;  // seconds of looking for the room to re-enter

std::string slotKey(int id) { return "loadoutslot_" + std::to_string(id); }

std::string randomRoomName(std::string_view prefix) {
  return std::string(prefix) + std::to_string(dice().range(111, 9999));
}

const std::vector<Weapon>& catalogue() { return GameResources::instance->GameWeapons; }

/// The catalogue id of the entry of that name, or -1.
int idOf(const Weapon& weapon) {
  const auto& all = catalogue();
  const auto found =
      std::find_if(all.begin(), all.end(), [&](const Weapon& entry) { return entry.Name == weapon.Name; });
  return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

/// Knife, grenade or gun, by the catalogue's order.
int slotKind(int id) { return std::min(id, 2); }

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

void closeWaitingPopup() {
  Feedback::ClosePopup();
  if (Feedback::instance) Feedback::instance->Loading->setActive(false);
}

}  // namespace

void completeLoadout(std::vector<Weapon>& loadout) {
  const auto& all = catalogue();
  if (loadout.empty()) {
    std::copy_if(all.begin(), all.end(), std::back_inserter(loadout),
                 [](const Weapon& entry) { return entry.AddOnStart; });
    return;
  }
  std::array<bool, 3> held{};
  for (const Weapon& weapon : loadout) {
    if (const int id = idOf(weapon); id >= 0) held[slotKind(id)] = true;
  }
  for (size_t id = 0; id < all.size(); ++id) {
    if (all[id].AddOnStart && !held[slotKind(static_cast<int>(id))]) loadout.push_back(all[id]);
  }
  std::stable_sort(loadout.begin(), loadout.end(), [](const Weapon& a, const Weapon& b) { return idOf(a) < idOf(b); });
}

void ConnectMenu::describe(Type<ConnectMenu>& type) {
  type.field("enemyType", &ConnectMenu::enemyType)
      .field("propHuntTimeOptions", &ConnectMenu::propHuntTimeOptions)
      .field("defaultPropHuntTimeOption", &ConnectMenu::defaultPropHuntTimeOption)
      .field("defaultYouZombiesTimeOption", &ConnectMenu::defaultYouZombiesTimeOption)
      .field("allMaps", &ConnectMenu::allMaps)
      .field("defaultCharacter1", &ConnectMenu::defaultCharacter1)
      .field("defaultCharacter2", &ConnectMenu::defaultCharacter2)
      .field("GameVersion", &ConnectMenu::GameVersion);
  type.state("gameMode", &ConnectMenu::gameMode)
      .state("Loadout", &ConnectMenu::Loadout)
      .state("maxKills", &ConnectMenu::maxKills)
      .state("maxAi", &ConnectMenu::maxAi)
      .state("maxPlayers", &ConnectMenu::maxPlayers)
      .state("timeOptions", &ConnectMenu::timeOptions)
      .state("roundDuration", &ConnectMenu::roundDuration)
      .state("selectedMap", &ConnectMenu::selectedMap)
      .state("zombies", &ConnectMenu::zombies)
      .state("soldier", &ConnectMenu::soldier)
      .state("objectsToSpawn", &ConnectMenu::objectsToSpawn)
      .state("isRoomRestarting", &ConnectMenu::isRoomRestarting)
      .state("regionConnected", &ConnectMenu::regionConnected)
      .state("newRoomName", &ConnectMenu::newRoomName)
      .state("GamePlays", &ConnectMenu::GamePlays)
      .state("playerName", &ConnectMenu::playerName);
  type.method("CreateRoom", &ConnectMenu::CreateRoom)
      .method("LoadScene", &ConnectMenu::LoadScene)
      .method("SetPlayerName", &ConnectMenu::SetPlayerName);
}

bool ConnectMenu::isLive() const { return instance.get().get() == this; }

void ConnectMenu::onWake() {
  if (GameVersion.empty()) GameVersion = settings<VersionSettings>().regions;
  if (instance && !isLive()) return;
  instance = this;
  keepAcrossLoads(object());
  scenes().onLoaded(*this, [this](const std::string& scene) { SceneLoaded(scene); });
  seedDefaultCharacters();
}

void ConnectMenu::seedDefaultCharacters() const {
  const auto seed = [](std::string_view selection, std::string_view ownedPrefix, const std::string& character) {
    const std::string owned = std::string(ownedPrefix) + character;
    if (!m_PrefsHandler::HasKey(selection)) {
      m_PrefsHandler::SetString(selection, character);
      m_PrefsHandler::SetInt(owned, 1);
    }
    if (!m_PrefsHandler::HasKey(owned)) m_PrefsHandler::SetInt(owned, 1);
  };
  seed("Player1", "Char1: ", defaultCharacter1);
  seed("Player2", "Char2: ", defaultCharacter2);
}

void ConnectMenu::onFirstFrame() {
  graphics().targetFrameRate = kFrameRate;
  rebuildLoadout();
  PreferenceStore& store = preferences();
  const int counted = playerdgameonce ? GamePlays : store.getInt("GamePlays");
  if (!playerdgameonce) GamePlays = counted;
  store.setInt("GamePlays", counted + 1);
  network().resumeQueue();
  allRooms = network().roomList();
  if (store.hasKey("RoomName")) {
    newRoomName = store.getString("RoomName");
  } else {
    newRoomName = randomRoomName("Room ");
    store.setString("RoomName", newRoomName);
  }
  maxPlayersOptions = {2, 4, 6, 8, 10, 12, 14};
  timeOptions = {1, 2, 3, 4, 5};
  roundDuration = 1;
  selectedMap = 0;
  _timeOptions = timeOptions;
  gameMode = modes::DM;
  SetPlayerName();
  GamePlays = store.getInt("GamePlays");
}

void ConnectMenu::rebuildLoadout() {
  PreferenceStore& store = preferences();
  const int count = static_cast<int>(catalogue().size());
  if (store.getInt("first_time") == 0) {
    for (int id = 0; id < count; ++id) store.setInt(slotKey(id), -1);
    store.setInt("first_time", 1);
  }
  std::vector<Weapon>& loadout = *Loadout;
  for (int id = 0; id < count; ++id) {
    // A slot that was never stored, or that names no weapon, holds none.
    const int stored = store.getInt(slotKey(id), -1);
    if (stored >= 0 && stored < count) loadout.push_back(catalogue()[stored]);
  }
  if (!loadout.empty()) return completeLoadout(loadout);
  for (int id = 0; id < count; ++id) {
    if (!catalogue()[id].AddOnStart) continue;
    loadout.push_back(catalogue()[id]);
    logInfo("Saving weapon id {} on loadoutslot_{}", id, id);
    store.setInt(slotKey(id), id);
  }
}

void ConnectMenu::onFrame() {
  if (!isLive() || network().inRoom() || !network().isConnected()) return;
  // The whole list, so that a row's player count follows too; the rows themselves are kept.
  if (network().roomList().size() == allRooms.size() && !roomListChanged_) return;
  roomListChanged_ = false;
  allRooms = network().roomList();
  if (LobbyInterface::instance) LobbyInterface::instance->FeedMatchList();
}

void ConnectMenu::SetPlayerName() {
  if (Authentication::instance) playerName = Authentication::instance->MyAccount.username;
}

void ConnectMenu::LoadScene(std::string name) {
  Feedback::ShowPopup("Loading...", kWaitForScene);
  if (Feedback::instance) Feedback::instance->Loading->setActive(true);
  scenes().load(name);
}

void ConnectMenu::onConnected() {
  if (!isLive()) return;
  logInfo("Connected to the room service, region {}", regionConnected);
  if (network().inRoom()) network().leaveRoom();
  scenes().load("Main");
}

void ConnectMenu::onJoinedLobby() {
  if (!isLive()) return;
  logInfo("Joined master server");
  if (Authentication::instance) {
    // The name chosen in the lobby, as the card shows it.
    const Account& account = Authentication::instance->MyAccount;
    const std::string custom = preferences().getString(account_keys::CustomName);
    network().setNickName(!custom.empty() && !account.IsGuest ? custom : nickOf(account.username));
  }
  if (isRoomRestarting) network().joinRoom(lastRoomName, lastRoomPassword);
}

void ConnectMenu::onRoomListChanged() { roomListChanged_ = true; }

void ConnectMenu::onJoinedRoom() {
  if (!isLive()) return;
  if (scenes().current() == "Main") Feedback::ShowPopup("LOADING", kWaitForScene);
  if (Feedback::instance) Feedback::instance->Loading->setActive(true);
  logInfo("Joined room: {}", network().room().name());
  start(LoadMap(network().roomProperties().getString(room_keys::MapName)));
  isRoomRestarting = false;
}

TimedSequence ConnectMenu::LoadMap(std::string sceneName) {
  network().pauseQueue();
  co_await seconds(1);
  co_await scenes().loadAsync(sceneName);
}

void ConnectMenu::onJoinRoomFailed(RoomRefusal reason) {
  if (!isLive()) return;
  logInfo("Failed on connecting to room");
  closeWaitingPopup();
  // A wrong password is said on the room's own row.
  if (reason != RoomRefusal::WrongPassword) Feedback::ShowPopup(refusalText(reason), kFailureTime);
}

void ConnectMenu::onCreateRoomFailed(RoomRefusal reason) {
  if (!isLive()) return;
  logInfo("Failed on creating room");
  closeWaitingPopup();
  Feedback::ShowPopup(refusalText(reason), kFailureTime);
}

void ConnectMenu::onPlayerJoined(const NetworkPlayer&) {
  if (isLive()) logInfo("Player connected");
}

void ConnectMenu::onDisconnected(DisconnectCause cause) {
  if (!isLive()) return;
  logInfo("Disconnected from the room service");
  if (cause == DisconnectCause::ByRequest) return;
  closeWaitingPopup();
  const std::string region = regionConnected.empty() ? "the region" : regionConnected;
  Feedback::ShowPopup(cause == DisconnectCause::Unreachable
                          ? "Could not connect to " + region + ": its server does not answer. Try again later!"
                          : "Lost the connection to " + region + ". Choose a region to play again!",
                      kFailureTime);
  if (scenes().current() == "Main" && LobbyInterface::instance) LobbyInterface::instance->SetScreen(4);
}

void ConnectMenu::CreateRoom() {
  std::vector<Weapon>& loadout = *Loadout;
  completeLoadout(loadout);
  if (isRoomRestarting) gameMode = lastGameMode;
  SetPlayerName();
  if (std::all_of(playerName.begin(), playerName.end(), [](char c) { return c == ' '; })) {
    playerName = "Player" + std::to_string(dice().range(111, 999));
  }
  const Ref<LobbyInterface> lobby = LobbyInterface::instance;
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
  options.maxPlayers = gameMode == modes::Zombies ? 12 : maxPlayers;
  options.isVisible = false;
  options.isOpen = true;
  std::string base;
  if (isRoomRestarting) {
    base = lastRoomName.substr(0, lastRoomName.find(':'));
  } else {
    base = lobby && lobby->MatchName ? lobby->MatchName->text() : "";
    if (base.empty()) base = randomRoomName("Room");
  }
  newRoomName = base;
  preferences().setString("RoomName", base);
  if (scenes().current() == "Main") Feedback::ShowPopup("LOADING", kWaitForScene);
  network().createRoom(base + ": " + gameMode, options);
  isRoomRestarting = false;
  wasMaster = false;
  newRoomName = randomRoomName("Room ");
}

void ConnectMenu::SceneLoaded(const std::string& scene) {
  closeWaitingPopup();
  if (scene == "Main") return lobbyLoaded();
  if (scene == "Loading") {
    start(WaitAndRestartMatch());
    return;
  }
  if (!directorPlaysGunGame()) oldLoadout = Loadout;
}

bool ConnectMenu::directorPlaysGunGame() {
  return network().inRoom() && network().roomProperties().getString(room_keys::GameMode) == modes::GunGame;
}

void ConnectMenu::lobbyLoaded() {
  restoreLobbyLoadout();
  Feedback::ClosePopup();
  if (LobbyInterface::instance) {
    LobbyInterface::instance->Feed();
    LobbyInterface::instance->SetScreen(1);
  }
  start(FeedMatchListAfterLoad());
  if (MenuButtonHandler::instance) MenuButtonHandler::instance->ActiveButtons.clear();
  if (Authentication::instance) Authentication::instance->PushProgress();
  if (ShowFailRestartMessage) {
    Feedback::ShowPopup(
        "Your host disconnected and because of this we failed to restart your room :(\nYou can now either create your "
        "own room or join a existing one.",
        kFailureTime);
    ShowFailRestartMessage = false;
  }
}

void ConnectMenu::restoreLobbyLoadout() {
  if (!oldLoadout->empty()) {
    Loadout = oldLoadout;
    return;
  }
  std::vector<Weapon>& loadout = *Loadout;
  loadout.erase(loadout.begin(), loadout.begin() + std::min<size_t>(3, loadout.size()));
}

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
  const double since = network().time();
  const auto roomIsListed = [this] {
    const auto& rooms = network().roomList();
    return std::any_of(rooms.begin(), rooms.end(), [this](const RoomInfo& room) { return room.name == lastRoomName; });
  };
  while (roomIsListed()) co_await seconds(kListRefresh);
  if (wasMaster) {
    co_await seconds(1);
    CreateRoom();
    co_return;
  }
  co_await seconds(kListRefresh);
  for (;;) {
    if (network().time() - since > kRestartPatience) {
      isRoomRestarting = wasMaster = false;
      ShowFailRestartMessage = true;
      scenes().load("Main");
      co_return;
    }
    if (roomIsListed()) {
      network().joinRoom(lastRoomName, lastRoomPassword);
      co_return;
    }
    co_await seconds(kListRefresh);
  }
}

void ServerChose::describe(Type<ServerChose>& type) {
  type.field("GameVersion", &ServerChose::GameVersion).field("lob", &ServerChose::lob);
  type.method("us", &ServerChose::us)
      .method("eu", &ServerChose::eu)
      .method("au", &ServerChose::au)
      .method("asia", &ServerChose::asia)
      .method("jp", &ServerChose::jp);
}

void ServerChose::onWake() {
  if (GameVersion.empty()) GameVersion = settings<VersionSettings>().serverChoice;
}

void ServerChose::connect(std::string_view region) { network().connect(region, GameVersion); }

void ServerChose::chooseserverondisconect() { network().disconnect(); }

void ServerChose::onDisconnected(DisconnectCause) {
  if (lob) lob->setActive(false);
}

}  // namespace kelvard
