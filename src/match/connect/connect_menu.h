#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/net/network_component.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "player/loadout/weapon.h"

namespace kelvard {

/// The application versions that players must share to meet, from `versions` in the settings.
struct VersionSettings {
  static constexpr std::string_view kSection = "versions";

  std::string regions = "1.0";       // the main menu's region buttons
  std::string serverChoice = "2.0";  // the plain region buttons

  static void describe(Type<VersionSettings>& type) {
    type.field("regions", &VersionSettings::regions).field("serverChoice", &VersionSettings::serverChoice);
  }
};

/// The match settings of the whole run, and the connection to the lobby: what the menus chose, the loadout that the
/// player spawns with, and the rooms on offer. The main menu brings the one live copy; a later copy does not take over.
class ConnectMenu final : public NetworkComponent {
 public:
  /// A map that rooms can be made on.
  struct AllMaps {
    std::string mapName;  // its scene
    Sprite mapPreview;

    static void describe(Type<AllMaps>& type) {
      type.field("mapName", &AllMaps::mapName).field("mapPreview", &AllMaps::mapPreview);
    }
  };

  static inline Static<Ref<ConnectMenu>> instance;
  /// 1 once a room match has started in this run.
  static inline Static<int> playerdgameonce;

  std::string gameMode;
  std::string enemyType;
  /// What the player spawns with: knife, grenade, then guns.
  SharedList<Weapon> Loadout;
  /// The lobby's loadout while a map runs: the very same list.
  SharedList<Weapon> oldLoadout;
  int maxKills = 0;
  int maxAi = 0;
  int maxPlayers = 0;  // players
  std::vector<int> maxPlayersOptions;
  std::vector<int> timeOptions;  // minutes
  std::vector<int> _timeOptions;
  std::vector<int> propHuntTimeOptions{3, 5, 6, 7};
  int defaultPropHuntTimeOption = 3;
  int defaultYouZombiesTimeOption = 3;
  /// An index into `timeOptions`.
  int roundDuration = 0;
  /// An index into `allMaps`.
  int selectedMap = 0;
  std::vector<AllMaps> allMaps;
  int zombies = 0;
  int soldier = 0;
  int objectsToSpawn = 0;
  int MatchTime = 0;  // minutes, offline
  int zombiesToKill = 0;
  int objectsToFind = 0;
  int maxZ = 0;
  int maxH = 0;
  std::map<std::string, std::string> lastSpMatchDetail;
  bool isRoomRestarting = false;
  std::string lastRoomName;
  std::string lastRoomPassword;
  std::string lastMapName;
  std::string lastGameMode;
  int lastGameDuration = 0;  // minutes
  bool wasMaster = false;
  bool ShowFailRestartMessage = false;
  std::string defaultCharacter1 = "Mercenary0";
  std::string defaultCharacter2 = "Soldier0";
  /// The version that the main menu's region buttons connect with; the settings' when content leaves it empty.
  std::string GameVersion;
  std::string regionConnected;
  std::vector<RoomInfo> allRooms;
  std::string newRoomName;
  int GamePlays = 0;
  std::string playerName;

  /// Creates a room from these settings; the session's callbacks tell how it went.
  void CreateRoom();
  /// Holds what the room sends until the map's director wakes, and loads the map.
  TimedSequence LoadMap(std::string sceneName);
  void LoadScene(std::string name);
  void SetPlayerName();
  TimedSequence FeedMatchListAfterLoad();
  TimedSequence WaitAndRestartMatch();

  static void describe(Type<ConnectMenu>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;

  void onConnected() override;
  void onDisconnected(DisconnectCause cause) override;
  void onJoinedLobby() override;
  void onRoomListChanged() override;
  void onJoinedRoom() override;
  void onCreateRoomFailed(RoomRefusal reason) override;
  void onJoinRoomFailed(RoomRefusal reason) override;
  void onPlayerJoined(const NetworkPlayer& player) override;

  void SceneLoaded(const std::string& scene);
  void lobbyLoaded();
  void seedDefaultCharacters() const;
  void rebuildLoadout();
  void restoreLobbyLoadout();
  bool isLive() const;
  /// The lobby's loadout stays out of the ladder of "GunGame".
  static bool directorPlaysGunGame();
  /// The prefix and a number from 111 to 9998.
  static std::string proposedRoomName(std::string_view prefix);

  bool roomListChanged_ = false;
  /// Why the connection dropped during a match, said once the lobby has loaded.
  std::string pendingLobbyNotice_;
};

/// Fills an empty loadout with the catalogue's start weapons, and completes one that lacks a knife, a grenade or a
/// gun from them.
void completeLoadout(std::vector<Weapon>& loadout);

/// Plain region buttons: they only connect, with a version of their own.
class ServerChose final : public NetworkComponent {
 public:
  std::string GameVersion;  // the settings' when left empty
  /// Hidden when the connection drops.
  Ref<SceneObject> lob;

  void us() { connect("us"); }
  void eu() { connect("eu"); }
  void au() { connect("au"); }
  void asia() { connect("asia"); }
  void jp() { connect("jp"); }
  static void chooseserverondisconect();

  static void describe(Type<ServerChose>& type);

 private:
  void onWake() override;
  void onDisconnected(DisconnectCause cause) override;
  void connect(std::string_view region);
};

}  // namespace kelvard
