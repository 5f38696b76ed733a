/*
 * A click here becomes a change of selection and then an action. Click moves the group's highlight
 * through MenuButtonHandler and calls run, which offers the action to runAccountAction first, then
 * to its own switch, and hands what is left to runInMatch. Selection only changes a target colour,
 * and onFrame eases the image towards it. The panels and services are reached through static
 * instances. Joining a region and playing as a guest need Authentication to exist, and joining a
 * region needs ConnectMenu too. Leaving a match is a timed sequence that draws a new room name
 * before it leaves the room and loads the lobby.
 */
#include "core/menus/menu_button.h"

#include <charconv>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/menus/login_interface.h"
#include "core/menus/welcome_window.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/connect/connect_menu.h"
#include "match/lobby/lobby_interface.h"
#include "platform/net/network_session.h"
#include "platform/scene/application.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

constexpr float kColorEase = 25;  // a second
constexpr float kScaleEase = 15;

Color& imageColor(const SceneObject& object) { return object.get<Image>()->color; }

}  // namespace

// Everything from the first colon on is dropped; without a colon the whole name is the base. With
// "Arena0042:x" the base is "Arena0042", its last four characters read as a number and go, and a
// draw of 731 gives "Arena731". A base shorter than four characters, or one that ends in something
// else, is kept whole and the number is appended.
std::string renamedRoom(std::string_view roomName) {
  std::string_view base = roomName.substr(0, roomName.find(':'));
  if (base.size() >= 4) {
    const std::string_view last4 = base.substr(base.size() - 4);
    int number = 0;
    const auto [end, error] = std::from_chars(last4.data(), last4.data() + 4, number);
    // Both tests are needed: "12ab" parses as 12 without an error but stops after two characters,
    // so only an end at the fourth shows that all of them belong to the number.
    if (error == std::errc() && end == last4.data() + 4) base.remove_suffix(4);
  }
  return std::string(base) + std::to_string(dice().range(0, 9999));
}

void MenuButton::describe(Type<MenuButton>& type) {
  type.field("action", &MenuButton::action)
      .field("SelectedColor", &MenuButton::SelectedColor)
      .field("kind", &MenuButton::kind)
      .field("SetSelectedOnStart", &MenuButton::SetSelectedOnStart)
      .field("oncePerLoad", &MenuButton::oncePerLoad);
  type.state("NormalColor", &MenuButton::NormalColor)
      .state("curColor", &MenuButton::curColor)
      .state("joinedTeamOnce", &MenuButton::joinedTeamOnce);
  type.method("SetButtonSelected", &MenuButton::SetButtonSelected)
      .method("SetButtonUnSelected", &MenuButton::SetButtonUnSelected)
      .method("DisConn", &MenuButton::DisConn);
}

// The image is read here, so the button's object must carry one by the time it wakes.
void MenuButton::onWake() {
  originalScale = object().localScale();
  NormalColor = imageColor(object());
  // Left clear, a selected button keeps its colour: white would bleach a themed button.
  if (SelectedColor.a <= 0) SelectedColor = ThemeColor(NormalColor);
  // The target starts at the colour that the image already has, so nothing fades until a selection
  // changes it.
  curColor = NormalColor;
  // The flag is static, so every button's handler clears the same one. After a scene load the
  // first resume may place the player again.
  scenes().onLoaded(*this, [](const std::string&) { once = false; });
}

void MenuButton::onFirstFrame() {
  // Not painted back to normal here: a lobby that opens a panel as its scene loads has lit that panel's tab already.
  const std::string& scene = scenes().current();
  const bool menuScene =
      scene == scene_names::SingleplayerMenu || scene == scene_names::Lobby || scene == scene_names::Login;
  if (!SetSelectedOnStart || !menuScene || kind == "spEnemy") return;
  // Click leaves the selection alone for the "Game mode" kind and the unlock actions, so it is
  // made here for those too. For other buttons it happens twice, which ends in the same state.
  if (MenuButtonHandler::instance) MenuButtonHandler::instance->SetButton(*this);
  Click({});
}

// Each frame covers a share of the distance that is left. At 0.02 seconds a frame that is half of
// the colour gap and 0.3 of the scale gap. From 0.04 seconds on the colour share is clamped to 1,
// so a slow frame lands on the target and doesn't overshoot.
void MenuButton::onFrame() {
  Color& color = imageColor(object());
  color = lerp(color, curColor, clamp01(frameTime() * kColorEase));
  object().setLocalScale(lerp(object().localScale(), originalScale, clamp01(frameTime() * kScaleEase)));
}

// The press halves the scale of the moment, and onFrame grows it back to originalScale. The
// highlight moves before the action runs, because the action may load another scene.
void MenuButton::Click(const PointerEvent& event) {
  // The press gives way under a finger; a click that code makes up leaves the button as it is.
  if (event.clickTime != 0) object().setLocalScale(object().localScale() * 0.5f);
  const bool needsUnlock = action == ButtonAction::FightAgainstSoldiers ||
                           action == ButtonAction::FightAgainstZombies || action == ButtonAction::ImZombie;
  // The offline choices and modes are selected only once unlocked, and this game has no offline side yet.
  if (kind != "Game mode" && !needsUnlock) {
    if (MenuButtonHandler::instance) MenuButtonHandler::instance->SetButton(*this);
  }
  run(event);
}

// With no Authentication the account actions are not taken by runAccountAction; they fall through
// both switches and do nothing.
void MenuButton::run(const PointerEvent&) {
  const Ref<LobbyInterface> lobby = LobbyInterface::instance;
  const auto lobbyScreen = [&](int screen) {
    if (lobby) lobby->SetScreen(screen);
  };
  if (runAccountAction()) return;
  switch (action) {
    case ButtonAction::PlayAsGuest: {
      // The guest is made before the account is read, so the welcome window shows the guest's name
      // and level.
      AccountUtility::GenerateGuest();
      if (UIHandler::instance) UIHandler::instance->FirstMenu->setActive(false);
      const Account& account = Authentication::instance->MyAccount;
      if (WelcomeWindowBehaviour::instance) {
        WelcomeWindowBehaviour::instance->SetUserInfo(account.username, account.experience, account.level);
      }
      break;
    }
    // The first text is the label kept in ConnectMenu, the second the region given to the network.
    case ButtonAction::JoinRegionUS: return joinRegion("USA", "us", true);
    case ButtonAction::JoinRegionEU: return joinRegion("Europe", "eu", false);
    case ButtonAction::JoinRegionAS: return joinRegion("Asia", "asia", false);
    case ButtonAction::JoinRegionRU: return joinRegion("RU", "ru", true);
    case ButtonAction::ShowLoadout: return lobbyScreen(-1);
    case ButtonAction::ShowCreate:
      lobbyScreen(0);
      if (lobby) lobby->UpdateMapPreview();
      break;
    case ButtonAction::ShowFind:
      lobbyScreen(1);
      if (lobby) lobby->FeedMatchList();
      break;
    case ButtonAction::ShowPlayers: return lobbyScreen(Authentication::instance->MyAccount.IsGuest ? 11 : 2);
    case ButtonAction::CreateRoom:
      if (Feedback::instance) Feedback::instance->Loading->setActive(true);
      ConnectMenu::instance->CreateRoom();
      break;
    case ButtonAction::OpenMenuSettings:
    case ButtonAction::lobbyCharacter: return lobbyScreen(3);
    case ButtonAction::OpenChangeRegion:
      lobbyScreen(4);
      ServerChose::chooseserverondisconect();
      break;
    case ButtonAction::IngameDisconnect:
      Feedback::ShowPopup("LOADING", Feedback::kNoticeTime);
      // The sign goes up before DisConn, since the sequence waits a second before it leaves the
      // room.
      if (Feedback::instance) Feedback::instance->Loading->setActive(true);
      DisConn();
      break;
    case ButtonAction::HowToPlay: return lobbyScreen(5);
    case ButtonAction::Credits: return lobbyScreen(6);
    case ButtonAction::RefreshServerList:
      if (lobby) lobby->FeedMatchList();
      break;
    case ButtonAction::Character: return lobbyScreen(7);
    case ButtonAction::GoToFirstMenu:
      // A connection still under way would carry the player back into the lobby.
      network().disconnect();
      if (ConnectMenu::instance) destroy(ConnectMenu::instance->object());
      scenes().load(scene_names::Login);
      break;
    case ButtonAction::LogOut:
      network().disconnect();
      // The account goes with this object, whereas GoToFirstMenu leaves it in place and removes
      // the connection menu.
      if (Authentication::instance) destroy(Authentication::instance->object());
      Feedback::ShowPopup("LOADING", Feedback::kNoticeTime);
      scenes().load(scene_names::Login);
      break;
    case ButtonAction::Exit: return application().quit();
    default: runInMatch(); break;
  }
}

// True means that the action belongs here, even when the panel is missing and nothing happened, so
// run doesn't try it again.
bool MenuButton::runAccountAction() {
  const Ref<LoginInterface> panel = LoginInterface::instance;
  const Ref<Authentication> account = Authentication::instance;
  if (!account) return false;
  const auto screen = [&](int number, bool leavesFirstMenu) {
    if (leavesFirstMenu && UIHandler::instance && UIHandler::instance->FirstMenu) {
      UIHandler::instance->FirstMenu->setActive(false);
    }
    if (panel) panel->Open(number);
  };
  // The answer is stored on the account even when there is no panel to hide.
  const auto answerKeepOrReset = [&](bool keep) {
    account->keepStats = keep;
    if (panel && panel->keepOrResetStatsPanel) panel->keepOrResetStatsPanel->setActive(false);
  };
  switch (action) {
    case ButtonAction::GoLoginMain: screen(0, false); return true;
    case ButtonAction::ShowRegister: screen(1, false); return true;
    case ButtonAction::ShowLogin: screen(0, true); return true;
    // The first menu is hidden only in the login scene; elsewhere the recover screen opens without
    // touching it.
    case ButtonAction::Recover: screen(2, scenes().current() == scene_names::Login); return true;
    case ButtonAction::CreateAccountFirstScene: screen(1, true); return true;
    case ButtonAction::Login:
      if (panel) account->Login(panel->Username->text(), panel->Password->text());
      return true;
    case ButtonAction::Register:
      if (panel) {
        account->Register(panel->RegisterUsername->text(), panel->RegisterPassword->text(),
                          panel->RegisterPasswordConfirm->text());
      }
      return true;
    case ButtonAction::DoRecover:
      if (panel) account->Recover(panel->RecoverUsername->text());
      return true;
    case ButtonAction::KeepStats: answerKeepOrReset(true); return true;
    case ButtonAction::ResetStats: answerKeepOrReset(false); return true;
    case ButtonAction::GetTop: account->GetBestPlayers(); return true;
    case ButtonAction::GetWorst: account->GetWorstPlayers(); return true;
    default: return false;
  }
}

// The order matters: a guest is made first if nobody is signed in, because the count below is
// raised on the account. The old connection is dropped before the new one is asked for.
void MenuButton::joinRegion(std::string_view label, std::string_view region, bool leavesLobby) {
  AccountUtility::GuestUnlessSignedIn();
  Feedback::ShowPopup("Connecting to region", Feedback::kUntilSceneChange);
  if (Feedback::instance) Feedback::instance->Loading->setActive(true);
  Authentication::instance->MyAccount.gamesPlayed += 1;
  preferences().setInt(account_keys::OldGamesPlayed, Authentication::instance->MyAccount.gamesPlayed);
  if (leavesLobby) network().leaveLobby();
  if (network().isConnected()) network().disconnect();
  ConnectMenu::instance->regionConnected = std::string(label);
  network().connect(region, ConnectMenu::instance->GameVersion);
}

/// Runs on the game data, which lives through the match: the menu, and this button with it, may be hidden meanwhile
/// by a respawn, which would end the sequence and leave the player in the match under the loading sign.
void MenuButton::DisConn() {
  const Ref<GameResources> host = GameResources::instance;
  // Without the game data the button has to host the sequence itself, and it then lasts only as
  // long as the button can run it.
  host ? host->start(leaveTheMatch()) : start(leaveTheMatch());
}

TimedSequence MenuButton::leaveTheMatch() {
  // The count must be at least 2, so a master alone in the room draws no new name.
  if (network().isMasterClient() && network().room().playerCount() >= 2) {
    const std::string name = renamedRoom(network().room().name());
    logInfo("The next room is {}", name);
    if (ConnectMenu::instance) ConnectMenu::instance->newRoomName = name;
    preferences().setString(account_keys::RoomName, name);
  }
  co_await seconds(1);
  // Tested after the wait, because the room may have been lost during that second. The lobby is
  // loaded either way.
  if (network().inRoom()) network().leaveRoom();
  logInfo("LOADING SCENE MAIN FROM HERE");
  scenes().load(scene_names::Lobby);
}

void UIHandler::onFirstFrame() {
  // Only the exact text "LOADING" is closed, which leaving a match and logging out put up; another
  // notice stays.
  if (Feedback::instance && Feedback::instance->FeedbackText && Feedback::instance->FeedbackText->text() == "LOADING") {
    Feedback::CloseWaiting();
  }
}

void MenuButtonHandler::SetButton(MenuButton& origin) {
  // Kinds are compared as plain text, so buttons with an empty kind form one group together.
  const auto same = std::find_if(ActiveButtons.begin(), ActiveButtons.end(),
                                 [&](const MenuButtonProperty& entry) { return entry.kind == origin.kind; });
  if (same != ActiveButtons.end() && same->button) {
    // The old button is unselected before the new one is selected. When both are the same button,
    // the reverse order would leave it in its normal colour.
    same->button->SetButtonUnSelected();
    ActiveButtons.erase(same);
  } else {
    logInfo("No existing buttons of the same kind found during lookup");
  }
  ActiveButtons.push_back({origin.kind, origin});
  origin.SetButtonSelected();
}

}  // namespace kelvard
