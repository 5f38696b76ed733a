/*
 * Lets the player browse the tracks, unlock them with experience, pick a lap count and start a
 * race, then on the race side works out which track is running. The choice crosses the scene load
 * through preferences, as a position in the list that `allLevels` builds afresh on both sides.
 * Each step through the carousel changes `current`, then refreshes the arrows and the page, and
 * refreshing the page also resets the lap count. A separate small component measures a route along
 * its waypoints.
 */
#include "vehicles/racing/track_selection.h"

#include <fmt/format.h>

#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/garage_store.h"
#include "vehicles/racing/paint_shop.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/racing_keys.h"
#include "vehicles/racing/wallet.h"

namespace kelvard {
namespace {

constexpr std::string_view kLevelsFolder = "racing/levels";
constexpr int kMinLaps = 1, kMaxLaps = 6;

// Null while there is no `ColorShop`, so callers test the result and the menu then works without
// sounds.
ColorShop* garageSounds() { return ColorShop::instance && *ColorShop::instance ? &**ColorShop::instance : nullptr; }

void setUsable(const Ref<Button>& button, bool usable) {
  if (button) button->setInteractable(usable);
}

}  // namespace

void LevelSO::describe(Type<LevelSO>& type) {
  type.field("uniqueLevelName", &LevelSO::uniqueLevelName)
      .field("sceneName", &LevelSO::sceneName)
      .field("pathLength", &LevelSO::pathLength)
      .field("cost", &LevelSO::cost)
      .field("largerImage", &LevelSO::largerImage)
      .field("smallerImage", &LevelSO::smallerImage)
      .field("defLapsCount", &LevelSO::defLapsCount)
      .field("FirstXP_Prize", &LevelSO::FirstXP_Prize)
      .field("SecondXP_Prize", &LevelSO::SecondXP_Prize)
      .field("ThirdXP_Prize", &LevelSO::ThirdXP_Prize);
}

// Templates without a `LevelSO` are skipped and take up no index. Positions in this list are what
// the preferences store, so a track inserted before others shifts them: in a, b, c the index 1
// means b, but after adding one between a and b it means the new track.
std::vector<Ref<LevelSO>> allLevels() {
  std::vector<Ref<LevelSO>> levels;
  for (const Template& level : Template::inFolder(kLevelsFolder))
    if (Ref<LevelSO> data = level.get<LevelSO>()) levels.push_back(data);
  return levels;
}

void LevelSelectMenu::describe(Type<LevelSelectMenu>& type) {
  type.field("holder", &LevelSelectMenu::holder)
      .field("largerImage", &LevelSelectMenu::largerImage)
      .field("smallerImage", &LevelSelectMenu::smallerImage)
      .field("levelName", &LevelSelectMenu::levelName)
      .field("pathLength", &LevelSelectMenu::pathLength)
      .field("buyBtnTxt", &LevelSelectMenu::buyBtnTxt)
      .field("xpTxt", &LevelSelectMenu::xpTxt)
      .field("bestScore", &LevelSelectMenu::bestScore)
      .field("costTxt", &LevelSelectMenu::costTxt)
      .field("lockGO", &LevelSelectMenu::lockGO)
      .field("lapsNumber", &LevelSelectMenu::lapsNumber)
      .field("lapsRightBtn", &LevelSelectMenu::lapsRightBtn)
      .field("lapsLeftBtn", &LevelSelectMenu::lapsLeftBtn)
      .field("lapsHolder", &LevelSelectMenu::lapsHolder)
      .field("leftBtn", &LevelSelectMenu::leftBtn)
      .field("rightBtn", &LevelSelectMenu::rightBtn)
      .state("current", &LevelSelectMenu::current)
      .state("laps", &LevelSelectMenu::laps)
      .field("toDisable", &LevelSelectMenu::toDisable)
      .method("LoadMenu", &LevelSelectMenu::LoadMenu)
      .method("CloseMenu", &LevelSelectMenu::CloseMenu)
      .method("OnRightButton", &LevelSelectMenu::OnRightButton)
      .method("OnLeftButton", &LevelSelectMenu::OnLeftButton)
      .method("AddLaps", &LevelSelectMenu::AddLaps)
      .method("OnBuyButton", &LevelSelectMenu::OnBuyButton);
}

void LevelSelectMenu::onWake() {
  levels = allLevels();
  // A stored track that no longer exists falls back to the first.
  current = preferences().getInt(racing_keys::LastLevel);
  // Keeps `current` a valid index for `shown`, except when there are no tracks at all, which is
  // why `UpdateUI` and `OnBuyButton` test for an empty list first.
  if (current < 0 || current >= static_cast<int>(levels.size())) current = 0;
  refreshArrows();
  if (!levels.empty()) UpdateUI();
}

void LevelSelectMenu::refreshArrows() {
  setUsable(leftBtn, current > 0);
  setUsable(rightBtn, current + 1 < static_cast<int>(levels.size()));
}

// The tests for equality are enough because `laps` is clamped to 1 to 6 wherever it is set from a
// track or a button.
void LevelSelectMenu::refreshLapButtons() {
  setUsable(lapsLeftBtn, laps != kMinLaps);
  setUsable(lapsRightBtn, laps != kMaxLaps);
  if (lapsNumber) lapsNumber->setText(std::to_string(laps));
}

// The first track is open without a stored flag. The others need a 1 stored under their
// `uniqueLevelName`, so renaming a track locks it again for players who had unlocked it.
bool LevelSelectMenu::isLocked() const {
  return current != 0 && preferences().getInt(racing_keys::levelUnlocked(shown().uniqueLevelName)) != 1;
}

void LevelSelectMenu::UpdateUI() {
  if (levels.empty()) return;
  const LevelSO& level = shown();
  if (xpTxt) xpTxt->setText(fmt::format("{} XP", wallet::cash()));
  if (largerImage) largerImage->sprite = level.largerImage;
  if (smallerImage) smallerImage->sprite = level.smallerImage;
  if (levelName) levelName->setPlainText(level.uniqueLevelName);
  if (pathLength) pathLength->setPlainText(level.pathLength);
  const std::string bestKey = racing_keys::bestScore(level.uniqueLevelName);
  if (bestScore)
    bestScore->setText(preferences().hasKey(bestKey) ? fmt::format("{} PTS", preferences().getInt(bestKey)) : "N/A");
  // Every refresh puts the track's own default back, dropping a lap count the player had picked. A
  // default of 0 becomes 1, and one of 10 becomes 6.
  laps = std::clamp(level.defLapsCount, kMinLaps, kMaxLaps);
  refreshLapButtons();
  const bool locked = isLocked();
  if (buyBtnTxt) buyBtnTxt->setText(locked ? "BUY" : "PLAY");
  if (costTxt) {
    costTxt->object().setActive(locked);
    if (locked) costTxt->setText(fmt::format("{} XP", level.cost));
  }
  if (lockGO) lockGO->setActive(locked);
  if (lapsHolder) lapsHolder->setActive(!locked);
}

void LevelSelectMenu::LoadMenu() {
  UpdateUI();
  if (ColorShop* sounds = garageSounds()) sounds->ClickSound();
  if (holder) holder->setActive(true);
  for (const Ref<SceneObject>& hidden : toDisable)
    if (hidden) hidden->setActive(false);
}

// Switches on everything in `toDisable`, whatever its state was before `LoadMenu`, so the list
// should hold only objects that belong on screen while the menu is closed.
void LevelSelectMenu::CloseMenu() {
  if (ColorShop* sounds = garageSounds()) sounds->ClickSound();
  if (holder) holder->setActive(false);
  for (const Ref<SceneObject>& shownAgain : toDisable)
    if (shownAgain) shownAgain->setActive(true);
}

void LevelSelectMenu::reopen() {
  if (ColorShop* sounds = garageSounds()) sounds->ClickSound();
  if (!holder) return;
  holder->setActive(false);
  holder->setActive(true);
}

// Stops at the last track instead of wrapping round, and returns before the click sound, so a call
// at the end changes nothing.
void LevelSelectMenu::OnRightButton() {
  if (current + 1 >= static_cast<int>(levels.size())) return;
  reopen();
  current += 1;
  refreshArrows();
  UpdateUI();
}

void LevelSelectMenu::OnLeftButton() {
  if (current <= 0) return;
  reopen();
  current -= 1;
  refreshArrows();
  UpdateUI();
}

// `l` is a signed step: at 6 laps, adding 1 stays at 6, and at 3, adding -1 gives 2.
void LevelSelectMenu::AddLaps(int l) {
  if (ColorShop* sounds = garageSounds()) sounds->ClickSound();
  laps = std::clamp(laps + l, kMinLaps, kMaxLaps);
  refreshLapButtons();
}

void LevelSelectMenu::OnBuyButton() {
  if (levels.empty()) return;
  const LevelSO& level = shown();
  if (isLocked()) {
    ColorShop* sounds = garageSounds();
    // The price is taken before the unlock flag is stored, so a refused payment leaves the track
    // locked.
    if (!wallet::spend(level.cost)) {
      if (sounds) sounds->CantSound();
      ShopAlert::Alert("Cant unlock");
    } else {
      if (sounds) sounds->BuySound();
      ShopAlert::Alert("Level unlocked");
      preferences().setInt(racing_keys::levelUnlocked(level.uniqueLevelName), 1);
    }
    UpdateUI();
    refreshWalletReadouts();
    // Buying never starts the race; the button now reads PLAY and needs a second press.
    return;
  }
  // Stored before the load, since `LevelManager` reads the index as it wakes in the race scene.
  preferences().setString(racing_keys::MapName, level.uniqueLevelName);
  preferences().setInt(racing_keys::LapsCount, laps);
  preferences().setInt(racing_keys::CurrentLevel, current);
  scenes().load(level.sceneName);
}

void LevelManager::onWake() {
  const std::vector<Ref<LevelSO>> levels = allLevels();
  // The static outlives a scene, so it is emptied first; an index outside the list then leaves no
  // track rather than the previous race's.
  level = Ref<LevelSO>();
  if (!preferences().hasKey(racing_keys::CurrentLevel)) {
    // Started without the track menu: the track of this scene.
    for (const Ref<LevelSO>& candidate : levels)
      if (candidate->sceneName == scenes().current()) level = candidate;
    return;
  }
  const int index = preferences().getInt(racing_keys::CurrentLevel);
  if (index >= 0 && index < static_cast<int>(levels.size())) level = levels[static_cast<size_t>(index)];
}

void CalculateRoadLength::describe(Type<CalculateRoadLength>& type) {
  type.field("lengthInKm", &CalculateRoadLength::lengthInKm);
}

void CalculateRoadLength::onWake() {
  const Ref<AiWaypointsContainer> route = get<AiWaypointsContainer>();
  if (!route) return;
  // Adds up the straight gaps between neighbouring waypoints, in metres until the final scaling:
  // gaps of 400 and 600 give 1 km. Fewer than two waypoints add nothing.
  for (size_t i = 1; i < route->waypoints.size(); ++i)
    lengthInKm += distance(route->waypoints[i - 1]->position(), route->waypoints[i]->position());
  lengthInKm *= 0.001f;
}

}  // namespace kelvard
