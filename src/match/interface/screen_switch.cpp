// Which panels each screen shows, with the pause flag and the cursor lock in step; Tab and Escape step between them.

#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/input/touch_input.h"
#include "vehicles/network/vehicle_shop.h"

namespace kelvard {
namespace {

// Scenes may leave a panel unset, so every switch goes through this null check.
void show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

bool isOn(const Ref<SceneObject>& object) { return object && object->isActive(); }

}  // namespace

bool IngameInterface::inTeamMode() const { return isTeamMode(gameMode); }
bool IngameInterface::inSingleListMode() const { return isSingleListMode(gameMode); }

// An empty optional differs from false: it leaves that object as it is, which lets a caller close
// the boards yet keep a strip in whatever state it had.
void IngameInterface::showBoards(std::optional<bool> scores, std::optional<bool> scoresDM, std::optional<bool> stripTDM,
                                 std::optional<bool> stripDM) {
  if (scores) show(Scores, *scores);
  if (scoresDM) show(ScoresDM, *scoresDM);
  if (stripTDM) show(TimeAndScoresTDM, *stripTDM);
  if (stripDM) show(TimeAndScoresDM, *stripDM);
}

void IngameInterface::showResultPanel(bool shown) {
  if (!WinScreen) return;
  shown ? WinScreen->Show() : WinScreen->Hide();
}

void IngameInterface::SetScreen(int i) {
  // Recorded before any check, so curScreen holds the last screen asked for, even where a case
  // below returns without touching the panels.
  curScreen = i;
  if (i < Playing || i > TeamPick) return;
  // The character panels make way for any other screen.
  if (const Ref<TeamButton> picker = TeamButton::instance; picker && i != CharacterPanel) picker->hidePanels();
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  const bool gameOver = rmm && rmm->gameOver;
  const bool team = inTeamMode(), single = inSingleListMode();
  // In ClearArea this is empty, so the single-list strip that onWake switched off is not brought
  // back; in other modes it is true.
  const std::optional<bool> keepInClearArea = gameMode == modes::ClearArea ? std::nullopt : std::optional<bool>(true);
  const auto allOff = [&] { showBoards(false, false, false, false); };
  switch (i) {
    case Playing:
      if (gameOver) return;
      show(Menu, false);
      show(Settings, false);
      // Just the strip of the mode's own kind stays up during play, and only in a room.
      if (network().inRoom() && team) showBoards(false, false, true, false);
      if (network().inRoom() && single) showBoards(false, false, false, keepInClearArea);
      showResultPanel(false);
      if (rmm) rmm->isPaused = false;
      TouchInput::setCursorLocked(true);
      break;
    case MatchMenu:
      // Once the game is over, neither playing nor the match menu may replace the result.
      if (gameOver) return;
      TouchInput::setCursorLocked(false);
      show(Menu, true);
      show(Scores, false);
      show(Settings, false);
      if (team) showBoards(false, false, true, false);
      if (single) allOff();
      showResultPanel(false);
      // Settings and the character panel do not touch this flag, so a pause set here carries on
      // while the player moves between them.
      if (rmm) rmm->isPaused = true;
      break;
    case Scoreboard:
      showScoreboard();
      labelBoardsForSide();
      break;
    case SettingsPanel:
      show(Menu, false);
      show(Scores, false);
      show(Settings, true);
      TouchInput::setCursorLocked(false);
      // The strip that belongs to the mode keeps its state; the other strip and both boards go
      // off.
      if (team) showBoards(false, false, std::nullopt, false);
      if (single) showBoards(false, false, false, std::nullopt);
      showResultPanel(false);
      break;
    case Result:
      TouchInput::setCursorLocked(false);
      show(Menu, false);
      show(Scores, false);
      show(Settings, false);
      showResultPanel(true);
      if (team) {
        allOff();
        showTeamResult();
      } else if (gameMode == modes::DM || gameMode == modes::GunGame || gameMode == modes::FindObject ||
                 gameMode == modes::ClearArea) {
        allOff();
        if (WinScreen) WinScreen->ConfigureFFAWinScreen();
      }
      break;
    case CharacterPanel:
      // After the round has ended a character can no longer be picked, so the panels stay as they
      // are.
      if (rmm && rmm->roundEnded) return;
      show(Menu, false);
      show(Scores, false);
      show(Settings, false);
      TouchInput::setCursorLocked(false);
      if (team) showBoards(false, false, std::nullopt, false);
      if (single) allOff();
      showCharacterPanel();
      showResultPanel(false);
      break;
    case TeamPick:
      show(Menu, true);
      show(Settings, false);
      TouchInput::setCursorLocked(false);
      if (team) showBoards(true, false, false, false);
      if (single) showBoards(false, true, false, false);
      showResultPanel(false);
      labelBoardsForSide();
      // Choosing a side does not count as a pause, unlike the match menu, though both show Menu.
      if (rmm) rmm->isPaused = false;
      break;
    default:  // the panels of other screens
      show(Menu, false);
      show(Scores, false);
      show(Settings, i == 5);
      // Nothing clears the panels but leaves the cursor lock as it was; the other screens that
      // land here free the cursor.
      if (i != Nothing) TouchInput::setCursorLocked(false);
      allOff();
      showResultPanel(false);
      break;
  }
  // Both calls read which panels are on, so they must come after the switch has set them.
  fadeCoveredDisplay();
  leaveOneCharacterButton();
}

void IngameInterface::showScoreboard() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // After the end of a round the result takes the scoreboard's place, whoever asked for it. The
  // pause flag is left to the caller: onFrame sets it before it opens this screen.
  if (rmm && rmm->roundEnded) {
    TouchInput::setCursorLocked(false);
    showResultPanel(true);
    return;
  }
  show(Menu, true);
  show(Scores, true);
  show(Settings, false);
  TouchInput::setCursorLocked(false);
  if (inTeamMode()) showBoards(true, false, true, false);
  if (inSingleListMode()) {
    const std::optional<bool> strip = gameMode == modes::ClearArea ? std::nullopt : std::optional<bool>(true);
    showBoards(false, true, false, strip);
  }
  showResultPanel(false);
}

void IngameInterface::showTeamResult() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm || !WinScreen) return;
  const std::string room = network().roomProperties().getString(key::GameMode);
  const bool onOne = rmm->isTeamOne(rmm->localTeam());
  bool oneWon = false;
  // TDM is settled by score, and equal scores are a draw. In the other team modes one player of
  // team one left in the room is enough for that team to win; with none, team two wins.
  if (room == modes::TDM) {
    if (rmm->team1Score == rmm->team2Score) {
      onOne ? WinScreen->ConfigureDrawAndCurrentPlayerOnTeamOne() : WinScreen->ConfigureDrawAndCurrentPlayerOnTeamTwo();
      return;
    }
    oneWon = rmm->team1Score > rmm->team2Score;
  } else {
    oneWon = std::ranges::any_of(network().players(), [&](const NetworkPlayer& player) {
      return rmm->isTeamOne(player.properties().getString(key::TeamName));
    });
  }
  // The local player wins when both flags agree. At 30 to 25 for team one, a player of team two
  // has oneWon true and onOne false, and so has lost.
  oneWon == onOne ? WinScreen->Won() : WinScreen->Lost();
}

void IngameInterface::showCharacterPanel() {
  Ref<TeamButton> picker = TeamButton::instance;
  if (!picker || gameMode == modes::DM) return;
  const std::string& team = network().playerProperties().getString(key::TeamName);
  if (team == team::Orva) {
    // These numbers are the picker's own screens, not values of the Screen enum. The named teams
    // are tested first, so in PropHunt a player of any other team falls through to screen 3.
    picker->SetScreen(1);
  } else if (team == team::Mercenary) {
    picker->SetScreen(2);
  } else if (team == team::Humans) {
    picker->SetScreen(4);
  } else if (team == team::Zombies || gameMode == modes::PropHunt) {
    picker->SetScreen(3);
  }
}

bool IngameInterface::coversMatch() const {
  const Ref<TeamButton> picker = TeamButton::instance;
  // The picker opens its panels apart from the ones this class holds, so they are checked
  // separately.
  const bool picking = picker && (isOn(picker->CharacterA) || isOn(picker->CharacterB) || isOn(picker->CharacterH) ||
                                  isOn(picker->CharacterZ));
  return picking || isOn(Menu) || isOn(Scores) || isOn(ScoresDM) || isOn(Settings) ||
         (WinScreen && WinScreen->ActiveInHierarchy());
}

void IngameInterface::fadeCoveredDisplay() {
  const bool covered = coversMatch();
  // Only the alpha changes, so the objects stay active. A group should be in one of the two lists,
  // since the second loop would overwrite the first: under an open board it would get 0 and then 1
  // again.
  for (const Ref<CanvasGroup>& group : hiddenUnderScreens) {
    if (group) group->alpha = covered ? 0 : 1;
  }
  const bool result = WinScreen && WinScreen->ActiveInHierarchy();
  for (const Ref<CanvasGroup>& group : hiddenUnderResult) {
    if (group) group->alpha = result ? 0 : 1;
  }
}

void IngameInterface::leaveOneCharacterButton() {
  const bool board = isOn(Scores) || isOn(ScoresDM);
  // Equal values mean the button is wrong, on beside a board or off without one. Testing first
  // avoids a needless setActive on each frame.
  if (MenuCharacter && MenuCharacter->activeSelf() == board) MenuCharacter->setActive(!board);
}

void IngameInterface::labelBoardsForSide() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm) return;
  const std::string& side = network().playerProperties().getString(key::TeamName);
  // A team name alone is not enough: until the player has spawned, or while spectating, the board
  // still asks for a side.
  const bool hasSide = rmm->hasSpawned && !side.empty() && side != team::Spectators;
  if (teamBoardTitle) teamBoardTitle->setPlainText(hasSide ? "Scoreboard" : "Choose your side");
  if (gameMode == modes::Zombies || gameMode == modes::PropHunt) {
    // The one button there only resumes: "Back to the match" does that once the player plays.
    show(TeamAJoin, !hasSide);
  } else if (inTeamMode()) {
    // Each button hides for the side the player is already on: a member of team two loses the
    // second and keeps the first, to change over.
    show(TeamAJoin, !rmm->isTeamOne(side));
    show(TeamBJoin, side != rmm->team_2.teamName);
  }
  if (inSingleListMode() && DMBoard) {
    // Inactive children are searched too; otherwise a button hidden here could not be found again
    // to be shown.
    if (Ref<TeamPicker> join = DMBoard->object().inChildren<TeamPicker>(Inactive::Include)) {
      join->object().setActive(!hasSide);
    }
  }
}

void IngameInterface::onFrame() {
  // Repeated every frame because panels, such as the picker's, can open or close without going
  // through SetScreen.
  fadeCoveredDisplay();
  leaveOneCharacterButton();
  // Escape is handled first and returns, so when both keys go down in one frame Tab does nothing.
  if (TouchInput::wasPressed(Key::Escape)) return togglePause();
  if (!TouchInput::wasPressed(Key::Tab)) return;
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // Tab closes an open shop, a map's vehicle shops too, rather than laying the scoreboard over it.
  if (rmm && (isOn(rmm->buyMenu) || isOn(rmm->buyGunMenu) || BuyVehicleMenu::anyShown())) {
    for (const Ref<SceneObject>& menu : {rmm->buyMenu, rmm->buyGunMenu}) {
      if (isOn(menu)) menu->send("HideMenu");
    }
    BuyVehicleMenu::HideShown();
    return;
  }
  if (curScreen == Scoreboard) {
    // While the result is showing, Tab must not close it.
    if (WinScreen && WinScreen->ActiveInHierarchy()) return;
    // Without a body yet there is no match to go back to: the choice of side stays up.
    if (rmm && !rmm->hasSpawned && network().inRoom()) return SetScreen(TeamPick);
    if (rmm) rmm->isPaused = false;
    TouchInput::setCursorLocked(true);
    SetScreen(Playing);
  } else {
    // The scoreboard screen does not set the pause itself, so it is set here before the switch.
    if (rmm) rmm->isPaused = true;
    SetScreen(Scoreboard);
  }
}

void IngameInterface::togglePause() {
  const Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm) return;
  // Before the first spawn the choice of side stays up, or comes back to a player who left it without a body.
  if (!rmm->hasSpawned && network().inRoom()) {
    // Only a player who left the choice for the match is brought back; on any other screen Escape
    // does nothing before the first spawn.
    if (curScreen == Playing) SetScreen(TeamPick);
    return;
  }
  // After the end the result stays up.
  if (!rmm->hasSpawned || rmm->gameOver || rmm->roundEnded) return;
  // Escape goes back one step: from settings to the match menu, then to the match. Screens not
  // listed, such as the result, ignore it.
  switch (curScreen) {
    case Playing: return SetScreen(MatchMenu);
    case MatchMenu:
    case Scoreboard: return SetScreen(Playing);
    case SettingsPanel:
    case CharacterPanel: return SetScreen(MatchMenu);
    default: return;
  }
}

}  // namespace kelvard
