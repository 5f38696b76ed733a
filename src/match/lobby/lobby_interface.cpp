/*
 * Turns a screen number into what the lobby shows: SetScreen records the number, marks the tab
 * and, for a number it knows, leaves only that number's panel active. Opening the create panel
 * also picks a mode, and opening the room list also rebuilds its rows. Rooms, maps and the chosen
 * map live in ConnectMenu and the account in Authentication, so the methods here read them at the
 * call and write the result into the interface. The network's counters are the exception and are
 * rewritten after each frame.
 */
#include "match/lobby/lobby_interface.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/menus/menu_button.h"
#include "core/services/feedback.h"
#include "match/connect/connect_menu.h"
#include "match/lobby/match_spot.h"
#include "match/lobby/pickers.h"
#include "platform/net/network_session.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

/// The group of the buttons that open the lobby's panels.
constexpr std::string_view kTabs = "tab";

}  // namespace

// The strings repeat the members' spelling exactly, odd ones such as DmKilNumber and
// LoginPromptResponed included, so renaming a member alone does not rename what is registered.
void LobbyInterface::describe(Type<LobbyInterface>& type) {
  type.field("defaultGameMode", &LobbyInterface::defaultGameMode)
      .field("MaxZombiePerTeamTdmDm", &LobbyInterface::MaxZombiePerTeamTdmDm)
      .field("MaxBotSoldierPerTeamTdmDm", &LobbyInterface::MaxBotSoldierPerTeamTdmDm)
      .field("YouVsSoldierMaxBotSoldierPerPlayer", &LobbyInterface::YouVsSoldierMaxBotSoldierPerPlayer)
      .field("YouVsZombieMaxZombiePerPlayer", &LobbyInterface::YouVsZombieMaxZombiePerPlayer)
      .field("YouZombieMaxZombiePerPlayer", &LobbyInterface::YouZombieMaxZombiePerPlayer)
      .field("WaveMaxZombiePerPlayer", &LobbyInterface::WaveMaxZombiePerPlayer)
      .field("MaxPlayersTdmDmYouZombie", &LobbyInterface::MaxPlayersTdmDmYouZombie)
      .field("MaxPlayersWave", &LobbyInterface::MaxPlayersWave)
      .field("MaxPlayersYouVsSoldier", &LobbyInterface::MaxPlayersYouVsSoldier)
      .field("MaxPlayersYouVsZombie", &LobbyInterface::MaxPlayersYouVsZombie)
      .field("MaxPlayersPropHunt", &LobbyInterface::MaxPlayersPropHunt)
      .field("TimePropHunt", &LobbyInterface::TimePropHunt)
      .field("TimeYouZombie", &LobbyInterface::TimeYouZombie)
      .field("ObjectFind", &LobbyInterface::ObjectFind)
      .field("TdmKillNumber", &LobbyInterface::TdmKillNumber)
      .field("DmKilNumber", &LobbyInterface::DmKilNumber)
      .field("BotKillNumber", &LobbyInterface::BotKillNumber)
      .field("ZmKillNumber", &LobbyInterface::ZmKillNumber)
      .field("Loadout", &LobbyInterface::Loadout)
      .field("Create", &LobbyInterface::Create)
      .field("Find", &LobbyInterface::Find)
      .field("ChangeRegion", &LobbyInterface::ChangeRegion)
      .field("CharacterPan", &LobbyInterface::CharacterPan)
      .field("ProfilePan", &LobbyInterface::ProfilePan)
      .field("HowToPlay", &LobbyInterface::HowToPlay)
      .field("LoginPrompt", &LobbyInterface::LoginPrompt)
      .field("LoginPromptText", &LobbyInterface::LoginPromptText)
      .field("RegionNotice", &LobbyInterface::RegionNotice)
      .field("PlayerName", &LobbyInterface::PlayerName)
      .field("ExperienceBar", &LobbyInterface::ExperienceBar)
      .field("Rank", &LobbyInterface::Rank)
      .field("RankIcon", &LobbyInterface::RankIcon)
      .field("PlayersPlaying", &LobbyInterface::PlayersPlaying)
      .field("playersOnline", &LobbyInterface::playersOnline)
      .field("openRooms", &LobbyInterface::openRooms)
      .field("LobbyInfo", &LobbyInterface::LobbyInfo)
      .field("MatchSlot", &LobbyInterface::MatchSlot)
      .field("FindMatchScrollRectContent", &LobbyInterface::FindMatchScrollRectContent)
      .field("NoRooms", &LobbyInterface::NoRooms)
      .field("MatchName", &LobbyInterface::MatchName)
      .field("MatchPassword", &LobbyInterface::MatchPassword)
      .field("MapName", &LobbyInterface::MapName)
      .field("MapPreview", &LobbyInterface::MapPreview);
  // The current screen is registered as state, apart from the fields above.
  type.state("curScreen", &LobbyInterface::curScreen);
  type.method("SetScreen", &LobbyInterface::SetScreen)
      .method("Feed", &LobbyInterface::Feed)
      .method("FeedMatchList", &LobbyInterface::FeedMatchList)
      .method("ChangePlayerName", &LobbyInterface::ChangePlayerName)
      .method("NextMap", &LobbyInterface::NextMap)
      .method("PreviousMap", &LobbyInterface::PreviousMap)
      .method("UpdateMapPreview", &LobbyInterface::UpdateMapPreview)
      .method("LoginPromptResponed", &LobbyInterface::LoginPromptResponed);
}

// A row that was never assigned comes back as a null reference, so a caller has to test each
// entry. A new option row needs a place in this list as well as in describe, or code that walks
// the list passes it by.
std::vector<Ref<SceneObject>> LobbyInterface::optionRows() const {
  return {MaxZombiePerTeamTdmDm,
          MaxBotSoldierPerTeamTdmDm,
          YouVsSoldierMaxBotSoldierPerPlayer,
          YouVsZombieMaxZombiePerPlayer,
          YouZombieMaxZombiePerPlayer,
          WaveMaxZombiePerPlayer,
          MaxPlayersTdmDmYouZombie,
          MaxPlayersWave,
          MaxPlayersYouVsSoldier,
          MaxPlayersYouVsZombie,
          MaxPlayersPropHunt,
          TimePropHunt,
          TimeYouZombie,
          ObjectFind,
          TdmKillNumber,
          DmKilNumber,
          BotKillNumber,
          ZmKillNumber};
}

// One pass both hides the old panel and shows the new one, so no caller has to know which was
// open. A null panel equals none of the assigned ones and therefore hides them all.
void LobbyInterface::showOnly(const Ref<SceneObject>& panel) {
  for (const Ref<SceneObject>& each : {Loadout, Create, Find, ChangeRegion, CharacterPan, ProfilePan, HowToPlay}) {
    if (each) each->setActive(each == panel);
  }
}

// Screens 2 and 11 share one tab because they share the profile panel. The region panel, screen 4,
// has no action of its own and falls through to None, as does an unknown number.
void LobbyInterface::markTab(int screen) {
  const ButtonAction shown = screen == 0                   ? ButtonAction::ShowCreate
                             : screen == 1                 ? ButtonAction::ShowFind
                             : screen == -1                ? ButtonAction::ShowLoadout
                             : screen == 3                 ? ButtonAction::lobbyCharacter
                             : screen == 2 || screen == 11 ? ButtonAction::ShowPlayers
                             : screen == 5                 ? ButtonAction::HowToPlay
                                                           : ButtonAction::None;
  for (const Ref<MenuButton>& tab : object().allInChildren<MenuButton>()) {
    // Other menu buttons under the lobby, such as the mode buttons, belong to other groups and
    // must keep their own selection.
    if (tab->kind != kTabs) continue;
    if (tab->action == shown && MenuButtonHandler::instance) {
      // Selecting goes through the handler. Without one, even the matching tab takes the other
      // branch and is drawn unselected.
      MenuButtonHandler::instance->SetButton(*tab);
    } else {
      tab->SetButtonUnSelected();
    }
  }
}

// SetScreen hides the notice, so it has to run before the notice is filled and shown; the other
// way round the text would vanish at once. An interface without a notice text falls back to a
// popup.
void LobbyInterface::ShowRegionsAfterLoss(const std::string& notice) {
  SetScreen(4);
  if (!RegionNotice) return Feedback::ShowPopup(notice, Feedback::kNoticeTime);
  RegionNotice->setPlainText(notice);
  RegionNotice->object().setActive(true);
}

void LobbyInterface::SetScreen(int i) {
  curScreen = i;
  // A notice about a lost connection belongs to one visit of the region panel, so each change of
  // screen clears it, even a change to the same screen.
  if (RegionNotice) RegionNotice->object().setActive(false);
  markTab(i);
  switch (i) {
    case 0:
      showOnly(Create);
      // The panel shows first, so that the mode buttons under it can be found and the chosen mode's rows come with it.
      preselectMode();
      // The field is refilled from ConnectMenu at each opening, so a name typed earlier and not
      // stored there is replaced.
      if (MatchName && ConnectMenu::instance) MatchName->setText(ConnectMenu::instance->newRoomName);
      break;
    case 1:
      showOnly(Find);
      FeedMatchList();
      break;
    case 2:
    // A guest's 11 opens the same panel as 2; curScreen still tells the two apart.
    case 11: return showOnly(ProfilePan);
    case 3: return showOnly(CharacterPan);
    case 5: return showOnly(HowToPlay);
    case 4: return showOnly(ChangeRegion);
    case -1: return showOnly(Loadout);
    // An unknown number leaves the open panel as it was, although curScreen and the tabs have
    // already changed.
    default: break;
  }
}

// Clicks the button of the mode chosen last, as if the player had done it, so the choice takes the
// same path as a real click. If no button carries the wanted mode, nothing is clicked and the
// panel keeps its state.
void LobbyInterface::preselectMode() {
  const std::string wanted =
      preferences().hasKey(kLastSelectedGameMode) ? preferences().getString(kLastSelectedGameMode) : defaultGameMode;
  for (const Ref<SetGameModeButton>& button : Create->allInChildren<SetGameModeButton>()) {
    if (button->ModeToSet != wanted) continue;
    button->Click();
    if (const Ref<MenuButton> menuButton = button->get<MenuButton>()) {
      menuButton->SetSelectedOnStart = true;
      if (MenuButtonHandler::instance) MenuButtonHandler::instance->SetButton(*menuButton);
    }
    // The first match ends the search, so two buttons with the same mode cannot both be clicked.
    return;
  }
}

// Needs Authentication and GameResources to be present, as both are used without a test. It also
// ends by working out the login prompt again, so a change of account shows there after the next
// call.
void LobbyInterface::Feed() {
  const Account& account = Authentication::instance->MyAccount;
  const std::string custom = preferences().getString(account_keys::CustomName);
  // The custom name counts only for a player who is logged in. A guest is shown the name taken
  // from the account's username, even when a custom name is stored.
  if (PlayerName) PlayerName->setText(!custom.empty() && !account.IsGuest ? custom : nickOf(account.username));
  const GameResources& resources = **GameResources::instance;
  if (ExperienceBar) {
    // The bar's length grows with the level: with a baseExp of 500, level 1 runs to 500 and level
    // 4 to 2000.
    ExperienceBar->maxValue = resources.baseExp * static_cast<float>(account.level);
    ExperienceBar->setValue(account.experience);
    // Its child, or else beside it.
    Ref<SceneObject> label = ExperienceBar->object().find("Experience");
    if (!label) label = ExperienceBar->object().find("../Experience");
    if (label) {
      label->get<Text>()->setText(fmt::format("Experiance: {}", account.experience));
    }
  }
  if (Rank) Rank->setText(fmt::format("Rank: #{}", account.level));
  if (RankIcon) RankIcon->sprite = resources.GetRankSpriteByLevel(account.level);
  showCounters();
  offerRememberedLogin();
}

// Stores the name for the network session and in the preferences, under both the guest's key and
// the custom one, so that either kind of player finds it again.
void LobbyInterface::ChangePlayerName() {
  std::string name = PlayerName->text();
  // A name that is empty or only spaces is not stored; Feed then puts the current name back into
  // the field. Spaces around other characters are kept.
  if (name.find_first_not_of(' ') == std::string::npos) return Feed();
  network().setNickName(name);
  preferences().setString(account_keys::GuestName, name);
  preferences().setString(account_keys::CustomName, name);
  Account& account = Authentication::instance->MyAccount;
  // Feed reads a guest's name from the account and not from the custom key, so without this line
  // the next Feed would bring the old name back.
  if (account.IsGuest) account.username = name;
}

// The cursor is released after each frame, so a lock set elsewhere does not last while the lobby
// runs.
void LobbyInterface::afterFrame() {
  if (GameResources::instance) GameResources::instance->setCursorLocked(false);
  showCounters();
}

void LobbyInterface::showCounters() {
  const NetworkSession& session = network();
  if (PlayersPlaying)
    PlayersPlaying->setText(fmt::format("<color=yellow>{}</color> Players Playing", session.playersInRooms()));
  if (openRooms) openRooms->setText(fmt::format("<color=yellow>{}</color> Open Rooms", session.roomCount()));
  if (playersOnline)
    playersOnline->setText(fmt::format("<color=yellow>{}</color> Online Players", session.playersOnline()));
}

// Brings the rows in line with ConnectMenu's rooms in two passes: rows of vanished rooms go first,
// then each room is given its old row or a new one. With rows A and B and the rooms B and C, A is
// destroyed, B moves to place 0 and C gets a new row at place 1. Room names serve as the key.
void LobbyInterface::FeedMatchList() {
  if (!ConnectMenu::instance || !FindMatchScrollRectContent) return;
  if (LobbyInfo) LobbyInfo->setPlainText(">>Lobby-> " + ConnectMenu::instance->regionConnected);
  const std::vector<RoomInfo>& rooms = ConnectMenu::instance->allRooms;
  // Rows are kept by room, so that a password being typed into one survives the refresh.
  std::vector<Ref<MatchSpot>> rows = FindMatchScrollRectContent->allInChildren<MatchSpot>(Inactive::Include);
  for (const Ref<MatchSpot>& row : rows) {
    const bool listed =
        std::any_of(rooms.begin(), rooms.end(), [&](const RoomInfo& room) { return room.name == row->room.name; });
    if (!listed) destroyNow(row->object());
  }
  int place = 0;
  for (const RoomInfo& room : rooms) {
    Ref<MatchSpot> row;
    for (const Ref<MatchSpot>& kept : rows) {
      // The vector still holds the references of rows destroyed above, so each is tested before
      // its room is read.
      if (kept && kept->room.name == room.name) row = kept;
    }
    if (!row) row = instantiate(MatchSlot, {.parent = FindMatchScrollRectContent})->get<MatchSpot>();
    row->Feed(room);
    // Sibling order sets the place in the list, so kept rows follow the rooms' present order and
    // not the order in which they were made.
    row->object().setSiblingIndex(place++);
  }
  if (NoRooms) NoRooms->setActive(rooms.empty());
}

// Wraps at the end: with three maps, index 2 is followed by 0.
void LobbyInterface::NextMap() {
  ConnectMenu& settings = **ConnectMenu::instance;
  const int count = static_cast<int>(settings.allMaps.size());
  settings.selectedMap = settings.selectedMap + 1 >= count ? 0 : settings.selectedMap + 1;
  UpdateMapPreview();
}

// Wraps at the start: with three maps, index 0 is followed by 2.
void LobbyInterface::PreviousMap() {
  ConnectMenu& settings = **ConnectMenu::instance;
  const int count = static_cast<int>(settings.allMaps.size());
  settings.selectedMap = settings.selectedMap - 1 < 0 ? count - 1 : settings.selectedMap - 1;
  UpdateMapPreview();
}

void LobbyInterface::UpdateMapPreview() {
  const ConnectMenu& settings = **ConnectMenu::instance;
  // With no maps the old name and picture stay, and the lookup below, which throws on an index
  // outside the list, is not reached.
  if (settings.allMaps.empty()) return;
  const ConnectMenu::AllMaps& map = settings.allMaps.at(settings.selectedMap);
  if (MapName) MapName->setText("Map: " + map.mapName);
  if (MapPreview) MapPreview->sprite = map.mapPreview;
}

// MatchSpot::JoinMatch compares currentVersion with the number a room carries and shows popup when
// the room's is higher.
void VersionChecker::describe(Type<VersionChecker>& type) {
  type.field("currentVersion", &VersionChecker::currentVersion).field("popup", &VersionChecker::popup);
}

}  // namespace kelvard
