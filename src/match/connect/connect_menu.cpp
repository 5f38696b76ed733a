/*
 * Prepares the run-wide match settings and keeps the lobby's room list current. On waking, the
 * first ConnectMenu becomes the shared instance, survives scene loads and seeds the default
 * characters; its first frame then rebuilds the loadout from stored slots and sets the room name
 * and match defaults. After that, onFrame copies the network's room list and passes it to the
 * lobby when it changes. The loadout code relies on GameResources::instance being there, and on a
 * catalogue whose order starts with knife and grenade.
 */
#include "match/connect/connect_menu.h"

#include <algorithm>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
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

constexpr int kFrameRate = 300;
/// Matches begun on this device, all told.
constexpr std::string_view kGamePlays = "GamePlays";
constexpr std::string_view kFirstTime = "first_time";

std::string slotKey(int id) { return "loadoutslot_" + std::to_string(id); }
const std::vector<Weapon>& catalogue() { return GameResources::instance->GameWeapons; }

/// The catalogue id of the entry of that name, or -1.
int idOf(const Weapon& weapon) {
  const auto& all = catalogue();
  // Matches by name alone, so a copy with changed stats still finds its entry; of two entries with
  // one name, the first wins.
  const auto found =
      std::find_if(all.begin(), all.end(), [&](const Weapon& entry) { return entry.Name == weapon.Name; });
  return found == all.end() ? -1 : static_cast<int>(found - all.begin());
}

/// Knife, grenade or gun, by the catalogue's order.
int slotKind(int id) { return std::min(id, 2); }
}  // namespace

// Works by kind, not by weapon. Say the start weapons are ids 0, 1 and 3 and the loadout holds
// only id 5: the gun kind is taken, so 0 and 1 are added, 3 is not, and the result is 0, 1, 5.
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
    // `held` is not updated here, so if no gun was held, every start gun is added, not just the
    // first.
    if (all[id].AddOnStart && !held[slotKind(static_cast<int>(id))]) loadout.push_back(all[id]);
  }
  // Restores the order knife, grenade, guns after the additions at the end. A weapon outside the
  // catalogue has id -1 and sorts first.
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

// Compares the bare pointer in the shared reference with this object, to tell the live copy from a
// later one.
bool ConnectMenu::isLive() const { return instance.get().get() == this; }

void ConnectMenu::onWake() {
  if (GameVersion.empty()) GameVersion = settings<VersionSettings>().regions;
  // A later copy stops here: it does not replace the instance, outlive its scene or listen for
  // loads.
  if (instance && !isLive()) return;
  instance = this;
  keepAcrossLoads(object());
  scenes().onLoaded(*this, [this](const std::string& scene) { SceneLoaded(scene); });
  seedDefaultCharacters();
}

// With no character chosen, the default is selected and marked as owned: "Player1" becomes
// "Mercenary0" and "Char1: Mercenary0" becomes 1. With one chosen, the choice stays and the
// default is only added to the owned ones if its key is missing.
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

std::string ConnectMenu::proposedRoomName(std::string_view prefix) {
  return std::string(prefix) + std::to_string(dice().range(111, 9999));
}

void ConnectMenu::onFirstFrame() {
  graphics().targetFrameRate = kFrameRate;
  rebuildLoadout();
  PreferenceStore& store = preferences();
  const int counted = playerdgameonce ? GamePlays : store.getInt(kGamePlays);
  if (!playerdgameonce) GamePlays = counted;
  store.setInt(kGamePlays, counted + 1);
  network().resumeQueue();
  allRooms = network().roomList();
  // A proposed name is stored at once, so the player finds the same room name on the next run.
  if (store.hasKey(account_keys::RoomName)) {
    newRoomName = store.getString(account_keys::RoomName);
  } else {
    newRoomName = proposedRoomName("Room ");
    store.setString(account_keys::RoomName, newRoomName);
  }
  maxPlayersOptions = {2, 4, 6, 8, 10, 12, 14};
  timeOptions = {1, 2, 3, 4, 5};
  // An index, not minutes: entry 1 of the options above is 2 minutes.
  roundDuration = 1;
  selectedMap = 0;
  _timeOptions = timeOptions;
  gameMode = modes::DM;
  SetPlayerName();
  GamePlays = store.getInt(kGamePlays);
}

// Appends to the list without clearing it, so it counts on an empty one. Weapons that
// completeLoadout adds are not written to the slots; they are worked out again on the next run.
void ConnectMenu::rebuildLoadout() {
  PreferenceStore& store = preferences();
  const int count = static_cast<int>(catalogue().size());
  // On the first run each slot is set to -1, which names no weapon, so the loop below finds
  // nothing and the start weapons are used.
  if (store.getInt(kFirstTime) == 0) {
    for (int id = 0; id < count; ++id) store.setInt(slotKey(id), -1);
    store.setInt(kFirstTime, 1);
  }
  std::vector<Weapon>& loadout = *Loadout;
  for (int id = 0; id < count; ++id) {
    // A slot that was never stored, or that names no weapon, holds none.
    const int stored = store.getInt(slotKey(id), -1);
    if (stored >= 0 && stored < count) loadout.push_back(catalogue()[stored]);
  }
  if (!loadout.empty()) return completeLoadout(loadout);
  // Each start weapon goes into the slot of its own id. With start ids 0, 1 and 3 in a catalogue
  // of four, slots 0, 1 and 3 are filled and slot 2 stays as it was.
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
  // Without an Authentication instance the previous name stays.
  if (Authentication::instance) playerName = Authentication::instance->MyAccount.username;
}

void ConnectMenu::LoadScene(std::string name) {
  // Shown before the load starts and kept until the scene changes, so it covers the whole wait.
  Feedback::ShowPopup("Loading...", Feedback::kUntilSceneChange);
  if (Feedback::instance) Feedback::instance->Loading->setActive(true);
  scenes().load(name);
}

}  // namespace kelvard
