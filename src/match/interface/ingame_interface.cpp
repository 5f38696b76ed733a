#include "match/interface/ingame_interface.h"

#include "core/account/account.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/scoreboard/boards.h"
#include "platform/input/touch_input.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

void show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

bool isOn(const Ref<SceneObject>& object) { return object && object->isActive(); }

}  // namespace

void IngameInterface::describe(Type<IngameInterface>& type) {
  type.field("spawnProtectedText", &IngameInterface::spawnProtectedText)
      .field("bestTeamTDMContainer", &IngameInterface::bestTeamTDMContainer)
      .field("dmScoreboardTitle", &IngameInterface::dmScoreboardTitle)
      .field("expForKillText", &IngameInterface::expForKillText)
      .field("upgradePointsText", &IngameInterface::upgradePointsText)
      .field("WinScreen", &IngameInterface::WinScreen)
      .field("Menu", &IngameInterface::Menu)
      .field("Scores", &IngameInterface::Scores)
      .field("ScoresDM", &IngameInterface::ScoresDM)
      .field("Settings", &IngameInterface::Settings)
      .field("TimeAndScoresTDM", &IngameInterface::TimeAndScoresTDM)
      .field("TeamAJoin", &IngameInterface::TeamAJoin)
      .field("TeamBJoin", &IngameInterface::TeamBJoin)
      .field("TimeAndScoresDM", &IngameInterface::TimeAndScoresDM)
      .field("ScoreBoard", &IngameInterface::ScoreBoard)
      .field("DMBoard", &IngameInterface::DMBoard)
      .field("TeamAScore", &IngameInterface::TeamAScore)
      .field("TeamBScore", &IngameInterface::TeamBScore)
      .field("BestPlayerScore", &IngameInterface::BestPlayerScore)
      .field("BestPlayerKills", &IngameInterface::BestPlayerKills)
      .field("ClockText", &IngameInterface::ClockText)
      .field("QualityLevel", &IngameInterface::QualityLevel)
      .field("Sensitivity", &IngameInterface::Sensitivity)
      .field("WinSound", &IngameInterface::WinSound)
      .field("LoseSound", &IngameInterface::LoseSound)
      .field("firstZombieSound", &IngameInterface::firstZombieSound)
      .field("VehicleCrosshair", &IngameInterface::VehicleCrosshair)
      .field("ReloadingSprite", &IngameInterface::ReloadingSprite)
      .field("waveModeUiParent", &IngameInterface::waveModeUiParent)
      .field("teamBoardTitle", &IngameInterface::teamBoardTitle)
      .field("hiddenUnderScreens", &IngameInterface::hiddenUnderScreens)
      .field("MenuCharacter", &IngameInterface::MenuCharacter)
      .field("hiddenUnderResult", &IngameInterface::hiddenUnderResult)
      .state("curScreen", &IngameInterface::curScreen)
      .state("gameMode", &IngameInterface::gameMode)
      .state("_upgradePoints", &IngameInterface::_upgradePoints);
  type.method("SetScreen", &IngameInterface::SetScreen)
      .method("HideExpForKillPopup", &IngameInterface::HideExpForKillPopup)
      .method("HideCrosshair", &IngameInterface::HideCrosshair)
      .method("UpdateScores", &IngameInterface::UpdateScores);
}

void IngameInterface::onWake() {
  _upgradePoints = preferences().getInt(account_keys::Money);
  instance = this;
  if (!network().inRoom()) {
    setEnabled(false);
    return;
  }
  gameMode = network().roomProperties().getString(key::GameMode);
  logInfo("Initialized");
  const bool hasMoney = gameMode == modes::WaveZombies || gameMode == modes::ClearArea;
  if (upgradePointsText) {
    upgradePointsText->object().setActive(hasMoney);
    upgradePointsText->setText(fmt::format("$ {}", _upgradePoints));
  }
  if (gameMode == modes::ClearArea) show(TimeAndScoresDM, false);
}

void IngameInterface::onFirstFrame() {
  if (!inTeamMode() && !inSingleListMode()) SetScreen(Scoreboard);
}

bool IngameInterface::inTeamMode() const { return isTeamMode(gameMode); }
bool IngameInterface::inSingleListMode() const { return isSingleListMode(gameMode); }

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
  curScreen = i;
  if (i < Playing || i > TeamPick) return;
  // The character panels make way for any other screen.
  if (const Ref<TeamButton> picker = TeamButton::instance; picker && i != CharacterPanel) picker->hidePanels();
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  const bool gameOver = rmm && rmm->gameOver;
  const bool team = inTeamMode(), single = inSingleListMode();
  const std::optional<bool> keepInClearArea = gameMode == modes::ClearArea ? std::nullopt : std::optional<bool>(true);
  const auto allOff = [&] { showBoards(false, false, false, false); };
  switch (i) {
    case Playing:
      if (gameOver) return;
      show(Menu, false);
      show(Settings, false);
      if (network().inRoom() && team) showBoards(false, false, true, false);
      if (network().inRoom() && single) showBoards(false, false, false, keepInClearArea);
      showResultPanel(false);
      if (rmm) rmm->isPaused = false;
      TouchInput::setCursorLocked(true);
      break;
    case MatchMenu:
      if (gameOver) return;
      TouchInput::setCursorLocked(false);
      show(Menu, true);
      show(Scores, false);
      show(Settings, false);
      if (team) showBoards(false, false, true, false);
      if (single) allOff();
      showResultPanel(false);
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
      if (rmm) rmm->isPaused = false;
      break;
    default:  // the panels of other screens
      show(Menu, false);
      show(Scores, false);
      show(Settings, i == 5);
      if (i != Nothing) TouchInput::setCursorLocked(false);
      allOff();
      showResultPanel(false);
      break;
  }
  fadeCoveredDisplay();
  leaveOneCharacterButton();
}

void IngameInterface::showScoreboard() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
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
  oneWon == onOne ? WinScreen->Won() : WinScreen->Lost();
}

void IngameInterface::showCharacterPanel() {
  Ref<TeamButton> picker = TeamButton::instance;
  if (!picker || gameMode == modes::DM) return;
  const std::string& team = network().playerProperties().getString(key::TeamName);
  if (team == team::Orva) {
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
  const bool picking = picker && (isOn(picker->CharacterA) || isOn(picker->CharacterB) || isOn(picker->CharacterH) ||
                                  isOn(picker->CharacterZ));
  return picking || isOn(Menu) || isOn(Scores) || isOn(ScoresDM) || isOn(Settings) ||
         (WinScreen && WinScreen->ActiveInHierarchy());
}

void IngameInterface::fadeCoveredDisplay() {
  const bool covered = coversMatch();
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
  if (MenuCharacter && MenuCharacter->activeSelf() == board) MenuCharacter->setActive(!board);
}

void IngameInterface::labelBoardsForSide() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm) return;
  const std::string& side = network().playerProperties().getString(key::TeamName);
  const bool hasSide = rmm->hasSpawned && !side.empty() && side != team::Spectators;
  if (teamBoardTitle) teamBoardTitle->setPlainText(hasSide ? "Scoreboard" : "Choose your side");
  if (gameMode == modes::Zombies || gameMode == modes::PropHunt) {
    // The one button there only resumes: "Back to the match" does that once the player plays.
    show(TeamAJoin, !hasSide);
  } else if (inTeamMode()) {
    show(TeamAJoin, !rmm->isTeamOne(side));
    show(TeamBJoin, side != rmm->team_2.teamName);
  }
  if (inSingleListMode() && DMBoard) {
    if (Ref<TeamPicker> join = DMBoard->object().inChildren<TeamPicker>(Inactive::Include)) {
      join->object().setActive(!hasSide);
    }
  }
}

void IngameInterface::onFrame() {
  fadeCoveredDisplay();
  leaveOneCharacterButton();
  if (TouchInput::wasPressed(Key::Escape)) return togglePause();
  if (!TouchInput::wasPressed(Key::Tab)) return;
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (rmm && (isOn(rmm->buyMenu) || isOn(rmm->buyGunMenu))) {
    for (const Ref<SceneObject>& menu : {rmm->buyMenu, rmm->buyGunMenu}) {
      if (isOn(menu)) menu->send("HideMenu");
    }
    return;
  }
  if (curScreen == Scoreboard) {
    if (WinScreen && WinScreen->ActiveInHierarchy()) return;
    // Without a body yet there is no match to go back to: the choice of side stays up.
    if (rmm && !rmm->hasSpawned && network().inRoom()) return SetScreen(TeamPick);
    if (rmm) rmm->isPaused = false;
    TouchInput::setCursorLocked(true);
    SetScreen(Playing);
  } else {
    if (rmm) rmm->isPaused = true;
    SetScreen(Scoreboard);
  }
}

void IngameInterface::togglePause() {
  const Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // Before the first spawn the choice of side stays up, and after the end the result does.
  if (!rmm || !rmm->hasSpawned || rmm->gameOver || rmm->roundEnded) return;
  switch (curScreen) {
    case Playing: return SetScreen(MatchMenu);
    case MatchMenu:
    case Scoreboard: return SetScreen(Playing);
    case SettingsPanel:
    case CharacterPanel: return SetScreen(MatchMenu);
    default: return;
  }
}

void IngameInterface::setUpgradePoints(int value) {
  if (value > _upgradePoints && expForKillText) {
    std::string gain = fmt::format("+${}", value - _upgradePoints);
    if (headshot) gain += "<color=red> HEADSHOT !!!</color>";
    headshot = false;
    expForKillText->setText(gain);
    expForKillText->object().setActive(true);
    start(hideGainAfter(2));
  }
  _upgradePoints = value;
  if (upgradePointsText) upgradePointsText->setText(fmt::format("$ {}", value));
}

TimedSequence IngameInterface::hideGainAfter(float seconds) {
  co_await realSeconds(seconds);
  HideExpForKillPopup();
}

void IngameInterface::SaveUpgradePoints() const { preferences().setInt(account_keys::Money, _upgradePoints); }

void IngameInterface::HideExpForKillPopup() {
  if (expForKillText) expForKillText->object().setActive(false);
}

void IngameInterface::ShowCrosshair(const Asset<Texture>& crosshairSprite) {
  if (!VehicleCrosshair) return;
  VehicleCrosshair->sprite = crosshairSprite;
  VehicleCrosshair->setEnabled(true);
}

void IngameInterface::HideCrosshair() {
  if (VehicleCrosshair) VehicleCrosshair->setEnabled(false);
}

void IngameInterface::PlayerJoinedTeam(PlayerData& pd) {
  if (pd.scorePlayerSlot) destroyNow(Ref<SceneObject>(pd.scorePlayerSlot->object()));
  if (inTeamMode() && ScoreBoard) ScoreBoard->AddPlayerSlot(pd);
  if (inSingleListMode() && DMBoard) DMBoard->AddPlayerSlot(pd);
  UpdatePlayerCount();
}

// The titles count the rows under them: the director's counters also follow the players' properties each step,
// so adding a record on top of them would count a player twice.
void IngameInterface::UpdatePlayerCount() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm || !ScoreBoard) return;
  const auto rows = [](const Ref<SceneObject>& content) { return content ? content->childCount() : 0; };
  const auto title = [&](const std::string& team, const Ref<SceneObject>& content) {
    return fmt::format("{}: {}", shownTeamName(rmm->gameMode, team), rows(content));
  };
  ScoreBoard->TeamAName->setPlainText(title(rmm->team_1.teamName, ScoreBoard->TeamAContent));
  ScoreBoard->TeamBName->setPlainText(title(rmm->team_2.teamName, ScoreBoard->TeamBContent));
}

void IngameInterface::PlayerKilled(const PlayerData& pd) {
  if (pd.scorePlayerSlot) pd.scorePlayerSlot->Kills->setText(fmt::to_string(pd.kills()));
}

void IngameInterface::PlayerDied(const PlayerData& pd) {
  if (pd.scorePlayerSlot) pd.scorePlayerSlot->Deaths->setText(fmt::to_string(pd.deaths()));
}

void IngameInterface::PlayerLeft(const PlayerData& pd) {
  if (!pd.scorePlayerSlot) return;
  logInfo("Player data scoreboard slot found!");
  destroyNow(Ref<SceneObject>(pd.scorePlayerSlot->object()));
  const std::string name = pd.name;  // the record goes with the erase
  if (Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance) rmm->playerData.erase(name);
  logInfo("Player data removed");
}

void IngameInterface::UpdateScores() {
  const auto clear = [](const Ref<SceneObject>& container) {
    if (!container) return;
    for (const Ref<SceneObject>& row : container->children()) destroy(row);
  };
  if (inTeamMode() && ScoreBoard) {
    clear(ScoreBoard->TeamAContent);
    clear(ScoreBoard->TeamBContent);
  }
  if (inSingleListMode() && DMBoard) clear(DMBoard->ScrollContent);
}

void IngameFeedback::describe(Type<IngameFeedback>& type) {
  type.field("image", &IngameFeedback::image)
      .field("text", &IngameFeedback::text)
      .field("count", &IngameFeedback::count)
      .state("timer", &IngameFeedback::timer)
      .state("IsOpened", &IngameFeedback::IsOpened);
  type.method("CloseFeedback", &IngameFeedback::CloseFeedback);
}

void IngameFeedback::showParts(bool shown) {
  if (image) image->setEnabled(shown);
  if (text) text->setEnabled(shown);
}

void IngameFeedback::ShowFeedback(std::string msg, float duration) {
  withCount = false;
  timer = duration;
  IsOpened = true;
  if (text) text->setText(std::move(msg));
  showParts(true);
  if (count) count->setEnabled(false);
}

void IngameFeedback::ShowFeedbackWithCounting(std::string msg, float duration) {
  ShowFeedback(std::move(msg), duration);
  withCount = true;
  if (count) count->setEnabled(true);
  SetCountText();
}

void IngameFeedback::SetCountText() {
  lastCountValue = static_cast<int>(std::floor(timer));
  if (count) count->setText(fmt::to_string(lastCountValue));
}

void IngameFeedback::onFrame() {
  if (!IsOpened) return;
  timer -= frameTime();
  if (timer <= 0) {
    showParts(false);
    if (count) count->setEnabled(false);
    timer = 0;
    IsOpened = false;
  } else if (withCount && std::floor(timer) < lastCountValue) {
    SetCountText();
  }
}

void PopupInfoMessage::describe(Type<PopupInfoMessage>& type) { type.field("timer", &PopupInfoMessage::timer); }

void PopupInfoMessage::onWake() {
  instance = this;
  defaultTime = timer;
  timer = 0;
}

void PopupInfoMessage::ShowMessage(std::string msg, Color color) {
  timer = defaultTime;
  if (Ref<Text> line = get<Text>()) {
    line->setText(std::move(msg));
    line->setColor(color);
  }
}

void PopupInfoMessage::onFrame() {
  if (timer > 0) {
    timer -= frameTime();
  } else if (Ref<Text> line = get<Text>()) {
    line->setText("");
  }
}

}  // namespace kelvard
