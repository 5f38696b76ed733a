/*
 * Starts the in-match interface and keeps its money display. Waking publishes the shared instance,
 * loads the stored money and reads the room's mode, which then decides what boards and strips a
 * screen may show. A new amount arrives through setUpgradePoints, which refreshes the text and
 * pops up a gain but stores nothing; SaveUpgradePoints writes it to the preferences. Outside a
 * room the component switches itself off while waking.
 */
#include "match/interface/ingame_interface.h"

#include "core/account/account.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/scoreboard/boards.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"

namespace kelvard {

void IngameInterface::describe(Type<IngameInterface>& type) {
  // Each quoted name is bound to the member pointer beside it, so renaming the C++ member alone
  // leaves the registered name as it was.
  type.field("spawnProtectedText", &IngameInterface::spawnProtectedText)
      .field("bestTeamTDMContainer", &IngameInterface::bestTeamTDMContainer)
      .field("dmScoreboardTitle", &IngameInterface::dmScoreboardTitle)
      .field("expForKillText", &IngameInterface::expForKillText)
      .field("upgradePointsText", &IngameInterface::upgradePointsText)
      .field("moneyPanel", &IngameInterface::moneyPanel)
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
  // The money and the instance are set before this check, so both are valid even when the
  // component goes off here.
  if (!network().inRoom()) {
    setEnabled(false);
    return;
  }
  gameMode = network().roomProperties().getString(key::GameMode);
  logInfo("Initialized");
  const bool hasMoney = gameMode == modes::WaveZombies || gameMode == modes::ClearArea;
  if (moneyPanel) moneyPanel->setActive(hasMoney);
  if (upgradePointsText) upgradePointsText->setText(fmt::format("$ {}", _upgradePoints));
  // SetScreen and showScoreboard leave this strip unchanged in ClearArea when they would otherwise
  // turn it on, so switching it off once here lasts.
  if (gameMode == modes::ClearArea && TimeAndScoresDM) TimeAndScoresDM->setActive(false);
}

void IngameInterface::onFirstFrame() {
  if (!inTeamMode() && !inSingleListMode()) SetScreen(Scoreboard);
}

void IngameInterface::setUpgradePoints(int value) {
  // Only a rise pops up. Going from 1000 to 1100 shows "+$100" and then "$ 1100"; a purchase that
  // lowers the amount changes just the total. The gain must be worked out before _upgradePoints
  // takes the new value.
  if (value > _upgradePoints && expForKillText) {
    std::string gain = fmt::format("+${}", value - _upgradePoints);
    if (headshot) gain += "<color=red> HEADSHOT !!!</color>";
    // The mark belongs to one gain, so it is cleared as soon as a popup has used it.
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

// Writes the same key that onWake reads, so an amount that is not saved is gone when the next
// match loads it.
void IngameInterface::SaveUpgradePoints() const { preferences().setInt(account_keys::Money, _upgradePoints); }

void IngameInterface::HideExpForKillPopup() {
  if (expForKillText) expForKillText->object().setActive(false);
}

void IngameInterface::ShowCrosshair(const Asset<Texture>& crosshairSprite) {
  if (!VehicleCrosshair) return;
  // The sprite is set before the image is enabled, so the crosshair never appears with the
  // previous picture.
  VehicleCrosshair->sprite = crosshairSprite;
  VehicleCrosshair->setEnabled(true);
}

void IngameInterface::HideCrosshair() {
  if (VehicleCrosshair) VehicleCrosshair->setEnabled(false);
}

}  // namespace kelvard
