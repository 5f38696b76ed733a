/*
 * These are the actions that MenuButton::run passes on: they open screens of the match interface
 * or the lobby, and ask the match director to place the player or change the side. The scene
 * decides which object shows a picker. Resuming places the player at most once a scene load and
 * only in some modes, while joinTeam follows an explicit choice and also moves the director's side
 * counts. The scene instances are tested before use, so a click without them does no harm.
 */
#include "core/menus/menu_button.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/director/mode_rules.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/lobby/lobby_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/net/network_session.h"
#include "platform/scene/scenes.h"
#include "player/weapons/weapon_manager.h"
#include "vehicles/network/vehicle_detector.h"

// The buttons of the in-match menus: resume, change team, settings, the team and character pickers.

namespace kelvard {
namespace {

bool inLobbyScene() { return scenes().current() == scene_names::Lobby; }

void interfaceScreen(int screen) {
  if (IngameInterface::instance) IngameInterface::instance->SetScreen(screen);
}

// The same picker has a different number in each place: the first team's is screen 1 on TeamButton
// and screen 8 in the lobby.
void pickerScreen(int outsideLobby, int inLobby) {
  if (!inLobbyScene()) {
    if (TeamButton::instance) TeamButton::instance->SetScreen(outsideLobby);
  } else if (LobbyInterface::instance) {
    LobbyInterface::instance->SetScreen(inLobby);
  }
}

}  // namespace

void MenuButton::runInMatch() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  switch (action) {
    case ButtonAction::IngameResume: return resume();
    case ButtonAction::IngameChangeTeam:
      if (director) {
        // Only a player whose team property names team one goes to team two. Any other value, an
        // unset one included, leads to team one.
        const bool onTeamOne = network().playerProperties().getString(key::TeamName) == director->team_1.teamName;
        director->SwapTeams(onTeamOne ? director->team_2.teamName : director->team_1.teamName);
      }
      break;
    case ButtonAction::IngameSettings: return interfaceScreen(IngameInterface::SettingsPanel);
    case ButtonAction::JoinTeam: return joinTeam();
    case ButtonAction::MyCharacter: {
      interfaceScreen(IngameInterface::CharacterPanel);
      // The character panel is already up by now; without a director it stays as it is, because
      // the mode and side are unknown.
      if (!director) break;
      const std::string& mode = director->gameMode;
      // These modes open picker 4 whatever the side. In the others the local team chooses, and a
      // team that is neither of the two opens no picker.
      if (mode == modes::DM || mode == modes::ClearArea || mode == modes::GunGame || mode == modes::FindObject ||
          mode == modes::WaveZombies) {
        if (TeamButton::instance) TeamButton::instance->SetScreen(4);
      } else if (director->localTeam() == team::Orva) {
        pickerScreen(1, 8);
      } else if (director->localTeam() == team::Mercenary) {
        pickerScreen(2, 9);
      }
      break;
    }
    case ButtonAction::TeamAbuton: logInfo(" a Character On TeamAbuton"); return pickerScreen(1, 8);
    case ButtonAction::TeamBbuton: logInfo(" b Character On TeamBbuton"); return pickerScreen(2, 9);
    case ButtonAction::MyWeapons:
      if (const Ref<IngameInterface> screens = IngameInterface::instance) {
        for (const Ref<SceneObject>& panel : {screens->Menu, screens->Scores}) {
          if (panel) panel->setActive(false);
        }
        // The board is a component, so its object is what gets hidden.
        if (screens->DMBoard) screens->DMBoard->object().setActive(false);
      }
      break;
    case ButtonAction::Join: return interfaceScreen(IngameInterface::TeamPick);
    case ButtonAction::TeamZombiesButton: return pickerScreen(3, 10);
    // The first button under its parent has index 0 and asks for slot 2, the third asks for slot
    // 4. A button with no parent is ignored.
    case ButtonAction::SwapWeaponUiButton:
      // The buttons stand in the order of the gun slots, which begin at 2; vehicles bring weapons of their own later.
      if (object().parent() && WeaponManager::i) WeaponManager::i->TouchSwitchWeapon(object().siblingIndex() + 2);
      break;
    default: break;
  }
}

void MenuButton::resume() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  const std::string mode = network().roomProperties().getString(key::GameMode);
  const bool placesOnResume =
      mode == modes::Zombies || mode == modes::PropHunt || mode == modes::YouVsZombie || mode == modes::YouVsSoldier;
  // Placement needs all of it: a room, one of the four modes, a director, and no earlier resume
  // since the scene loaded. If one is lacking, the click just returns to play.
  if (!network().inRoom() || !placesOnResume || once || !director) return interfaceScreen(IngameInterface::Playing);
  const std::string side = director->SideOnResume();
  if (!director->IsDisbalanced(side)) director->JoinTeam(side);
  once = true;
}

void MenuButton::joinTeam() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  const Ref<TeamPicker> picker = get<TeamPicker>();
  if (!director || !picker || picker->TeamID < 0 || picker->TeamID > 2) return;
  // Checked before the director is asked, so a player in a vehicle keeps the side and the counts
  // stay as they were.
  if (const Ref<VehicleDetector>& probe = VehicleDetector::instance.get(); probe && probe->CurrentVehicle) {
    Feedback::ShowPopup("Exit your Vehicle first!", 1);
    return;
  }
  const std::string side = picker->TeamID == 0   ? director->team_1.teamName
                           : picker->TeamID == 1 ? director->team_2.teamName
                                                 : std::string("2");
  director->JoinTeam(side);
  // The master's tally of the sides follows a change of side at once.
  if (network().playerProperties().getString(key::TeamName) == side) return;
  // One step moves both counts in opposite directions and keeps their sum: with 3 and 4, choosing
  // team one gives 4 and 3.
  const int toOne = picker->TeamID == 0 ? 1 : -1;
  director->_team1Count += toOne;
  director->_team2Count -= toOne;
  // Called after both counts have changed, so that it never works from half a move.
  director->SyncTeamCountValues();
}

}  // namespace kelvard
