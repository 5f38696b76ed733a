#pragma once

#include <string>
#include <vector>

#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer.h"

namespace kelvard {

/// What a menu button does. Scenes store these by name; the order is that of the saved numbers.
enum class ButtonAction {
  GoLoginMain,
  ShowRegister,
  PlayAsGuest,
  Login,
  Register,
  JoinRegionUS,
  JoinRegionEU,
  JoinRegionAS,
  ShowLoadout,
  ShowCreate,
  ShowFind,
  ShowPlayers,
  GetTop,
  GetWorst,
  CreateRoom,
  JoinRoom,
  OpenMenuSettings,
  OpenChangeRegion,
  IngameResume,
  IngameChangeTeam,
  IngameSettings,
  IngameDisconnect,
  JoinTeam,
  None,
  HowToPlay,
  Credits,
  RefreshServerList,
  OpenMoreGames,
  OpenDeveloperGames,
  OpenPlayStoreVorla,
  OpenPlayStoreQuen,
  Character,
  MyCharacter,
  TeamAbuton,
  TeamBbuton,
  MyWeapons,
  Join,
  TeamZombiesButton,
  Recover,
  DoRecover,
  KeepStats,
  ResetStats,
  OpenWinLooseLeaderboard,
  OpenKillDeathLeaderboard,
  ShowLogin,
  GoToFirstMenu,
  CreateAccountFirstScene,
  LogOut,
  FightAgainstSoldiers,
  FightAgainstZombies,
  FindObject,
  KillANumberOfZombies,
  TimeToSurvive,
  WaveSystem,
  ChooseMapSp,
  LoadMapSp,
  RestartSp,
  SwapWeaponUiButton,
  Exit,
  ImZombie,
  ContinueToNextMap,
  lobbyCharacter,
  JoinRegionRU,
};

template <>
inline constexpr int kNamedValues<ButtonAction> = 63;

/// The one button of every menu: a click runs its action. Buttons of one `kind` form a group with one selected.
class MenuButton final : public Component, public PointerListener {
 public:
  /// Once a scene: the first resume of a match has placed the player.
  static inline Static<bool> once;

  ButtonAction action = ButtonAction::GoLoginMain;
  Color NormalColor;
  /// Its normal colour when left clear.
  ThemeColor SelectedColor{Color{0, 0, 0, 0}};
  Color curColor;
  std::string kind;
  /// Selects and clicks it on its first frame.
  bool SetSelectedOnStart = false;
  Vec3 originalScale{1};
  bool oncePerLoad = false;
  bool joinedTeamOnce = false;

  /// A click that code makes up has a click time of 0.
  void Click(const PointerEvent& event);
  void SetButtonSelected() { curColor = SelectedColor; }
  void SetButtonUnSelected() { curColor = NormalColor; }
  /// Leaves the match for the lobby, without a notice.
  void DisConn();

  static void describe(Type<MenuButton>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPointerClick(const PointerEvent& event) override { Click(event); }

  void run(const PointerEvent& event);
  /// The login panel's and the account's actions; false for any other.
  bool runAccountAction();
  void runInMatch();
  void resume();
  void joinTeam();
  void joinRegion(std::string_view label, std::string_view region, bool leavesLobby);
  /// Uses nothing of the button, which may be gone before it ends.
  static TimedSequence leaveTheMatch();
};

/// The name that a master who leaves proposes for the next room: the base name with its number drawn anew.
std::string renamedRoom(std::string_view roomName);

/// One selected button of a group.
struct MenuButtonProperty {
  std::string kind;
  Ref<MenuButton> button;

  static void describe(Type<MenuButtonProperty>& type) {
    type.field("kind", &MenuButtonProperty::kind).field("button", &MenuButtonProperty::button);
  }
};

/// Keeps the selected button of each group in a menu scene.
class MenuButtonHandler final : public Component {
 public:
  static inline Static<Ref<MenuButtonHandler>> instance;

  std::vector<MenuButtonProperty> ActiveButtons;

  /// Makes `origin` its group's selected button.
  void SetButton(MenuButton& origin);

  static void describe(Type<MenuButtonHandler>& type) {
    type.state("ActiveButtons", &MenuButtonHandler::ActiveButtons);
  }

 private:
  void onWake() override { instance = this; }
};

/// Holds the first panel of the main menu.
class UIHandler final : public Component {
 public:
  static inline Static<Ref<UIHandler>> instance;

  Ref<SceneObject> FirstMenu;

  static void describe(Type<UIHandler>& type) { type.field("FirstMenu", &UIHandler::FirstMenu); }

 private:
  void onWake() override { instance = this; }
  /// The menu that was being loaded is here: nothing is left to wait for.
  void onFirstFrame() override;
};

}  // namespace kelvard
