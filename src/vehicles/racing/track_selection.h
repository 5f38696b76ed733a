#pragma once

#include <string>
#include <vector>

#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

/// One track: a template in `racing/levels/` with this component, in the folder's order by name.
class LevelSO final : public Component {
 public:
  std::string uniqueLevelName;  // identity and display name
  std::string sceneName;
  std::string pathLength;  // the length as the menu shows it
  int cost = 0;            // experience to unlock
  Sprite largerImage, smallerImage;
  int defLapsCount = 2;
  int FirstXP_Prize = 1000, SecondXP_Prize = 650, ThirdXP_Prize = 300;

  static void describe(Type<LevelSO>& type);
};

/// Every track, in the fixed order that the menu and the race scene share.
std::vector<Ref<LevelSO>> allLevels();

/// The garage's track carousel: the shown track with its best drift score, its unlock price or the lap picker, and
/// the button that unlocks it or starts its race.
class LevelSelectMenu final : public Component {
 public:
  Ref<SceneObject> holder;
  Ref<Image> largerImage, smallerImage;
  Ref<Text> levelName, pathLength, buyBtnTxt, xpTxt, bestScore, costTxt;
  Ref<SceneObject> lockGO;
  Ref<Text> lapsNumber;
  Ref<Button> lapsRightBtn, lapsLeftBtn;
  Ref<SceneObject> lapsHolder;
  Ref<Button> leftBtn, rightBtn;
  std::vector<Ref<LevelSO>> levels;
  int current = 0;
  int laps = 2;
  std::vector<Ref<SceneObject>> toDisable;

  void LoadMenu();
  void CloseMenu();
  void OnRightButton();
  void OnLeftButton();
  void AddLaps(int l);
  void OnBuyButton();
  void UpdateUI();

  static void describe(Type<LevelSelectMenu>& type);

 private:
  void onWake() override;
  const LevelSO& shown() const { return *levels.at(static_cast<size_t>(current)); }
  bool isLocked() const;
  void refreshLapButtons();
  void refreshArrows();
  void reopen();
};

/// In a race scene: the running track, whose prizes the referee pays.
class LevelManager final : public Component {
 public:
  static inline Static<Ref<LevelSO>> level;

  static void describe(Type<LevelManager>&) {}

 private:
  void onWake() override;
};

/// Authoring aid on a route: its length in kilometres.
class CalculateRoadLength final : public Component {
 public:
  float lengthInKm = 0;

  static void describe(Type<CalculateRoadLength>& type);

 private:
  void onWake() override;
};

}  // namespace kelvard
