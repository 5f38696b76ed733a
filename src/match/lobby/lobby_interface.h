#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The lobby's panels: the player card, the create panel with its option rows, the room list, the character and
/// region panels and the loadout.
class LobbyInterface final : public Component {
 public:
  static inline Static<Ref<LobbyInterface>> instance;

  /// Preselected when no mode was chosen before.
  std::string defaultGameMode = "WaveZombies";

  // The create panel's option rows, each holding a picker.
  Ref<SceneObject> MaxZombiePerTeamTdmDm, MaxBotSoldierPerTeamTdmDm, YouVsSoldierMaxBotSoldierPerPlayer,
      YouVsZombieMaxZombiePerPlayer, YouZombieMaxZombiePerPlayer, WaveMaxZombiePerPlayer, MaxPlayersTdmDmYouZombie,
      MaxPlayersWave, MaxPlayersYouVsSoldier, MaxPlayersYouVsZombie, MaxPlayersPropHunt, TimePropHunt, TimeYouZombie,
      ObjectFind, TdmKillNumber, DmKilNumber, BotKillNumber, ZmKillNumber;

  Ref<SceneObject> Loadout, Create, Find, ChangeRegion, CharacterPan;
  /// The player's statistics: screen 2, and 11 for a guest.
  Ref<SceneObject> ProfilePan;
  /// Screen 5.
  Ref<SceneObject> HowToPlay;
  /// Offers a guest to log in with the account remembered on this device.
  Ref<SceneObject> LoginPrompt;
  Ref<Text> LoginPromptText;
  /// Under the region panel's title: why the regions are offered again, when the connection was lost.
  Ref<Text> RegionNotice;
  Ref<InputField> PlayerName;
  /// Its child, or else its sibling, "Experience" holds a text.
  Ref<Slider> ExperienceBar;
  Ref<Text> Rank;
  Ref<Image> RankIcon;
  Ref<Text> PlayersPlaying, playersOnline, openRooms;
  Ref<Text> LobbyInfo;
  /// One row of the room list.
  ::kelvard::Template MatchSlot;
  Ref<SceneObject> FindMatchScrollRectContent;
  /// Shown while the list has no room.
  Ref<SceneObject> NoRooms;
  Ref<InputField> MatchName, MatchPassword;
  Ref<Text> MapName;
  Ref<Image> MapPreview;
  int curScreen = 0;

  /// 0 create, 1 room list, 3 character, 4 region, -1 loadout; another value is only remembered.
  void SetScreen(int i);
  /// The region panel, saying why, in place of a popup that would cover the panel.
  void ShowRegionsAfterLoss(const std::string& notice);
  /// Fills the player card.
  void Feed();
  void FeedMatchList();
  void ChangePlayerName();
  void NextMap();
  void PreviousMap();
  void UpdateMapPreview();
  /// The remembered-login prompt's answer: log in with the remembered account, or forget it.
  void LoginPromptResponed(bool login);

  /// Every option row, for showing the chosen mode's.
  std::vector<Ref<SceneObject>> optionRows() const;

  static void describe(Type<LobbyInterface>& type);

 private:
  void onWake() override { instance = this; }
  void afterFrame() override;
  void showCounters();
  void showOnly(const Ref<SceneObject>& panel);
  /// Lights the tab of the panel shown, if it has one.
  void markTab(int screen);
  void preselectMode();
  void offerRememberedLogin();
};

/// The number that rooms are checked against: a room made by a newer game cannot be joined.
class VersionChecker final : public Component {
 public:
  static inline Static<Ref<VersionChecker>> instance;

  int currentVersion = 1;
  /// Says that the room needs a newer game.
  Ref<SceneObject> popup;

  static void describe(Type<VersionChecker>& type);

 private:
  void onWake() override { instance = this; }
};

}  // namespace kelvard
