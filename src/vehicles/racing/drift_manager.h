#pragma once

#include <string>

#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kelvard {

/// Points in digit groups of three, as the pattern "###,###,###,###" writes them: "1,234,567"; nothing at all for 0.
std::string groupedPoints(long long points);

enum class DriftMode { Normal, Power, Delay, DelayPower };

/// Turns the player car's sideways sliding into drift points: a running score that grows with speed while the slide
/// lasts, a multiplier that grows with its length, and on its end score × multiplier banked into the lifetime total,
/// with `xpRatio` of it paid into the wallet. The car feeds it: every frame `speed`, `isDriftingTemp` and
/// `raycastSpot`, and `StartDrfit` / `StopDrift` from its slip test. A wall contact wipes the running score.
class DriftManager final : public Component {
 public:
  static inline Static<Ref<DriftManager>> instance;

  DriftMode driftMode = DriftMode::Normal;
  float maxDriftScore = 200;
  float totalDriftScore = 0;
  Ref<Text> driftScoreText, totalCashText, totalDriftScoreText;
  float xpRatio = 0.2f;  // of the banked points, paid as experience
  Ref<SceneObject> driftScoreMenu;
  bool isDrifting = false;
  bool saved = false;
  float speed = 0;  // km/h, fed
  Ref<Slider> healthSlider;
  Ref<Image> healthSliderImage;
  float maxHealth = 300;
  Ref<SceneObject> damageIcon;
  Ref<Image> delaySliderImage;
  bool canDrift = false;
  float driftDelaySpeed = 10;
  bool isDriftingTemp = false;  // fed: sliding in this frame
  bool isRunningDrift = false;
  float driftTime = 1;         // seconds a drift outlasts its slide
  float driftFactorDelay = 1;  // seconds for each step of the multiplier
  Ref<Text> driftFactorText;
  float driftFactor = 1;
  bool roadDetection = false;
  bool anyRoad = false;
  std::string roadTag = "Road";
  bool isOnRoad = false;
  Ref<SceneObject> raycastSpot;  // fed
  int maxDriftFactor = 20;
  int totalCash = 0;

  float driftScore() const { return driftScore_; }
  void setDriftScore(float score);

  void StartDrfit();  // sic
  void StopDrift();
  void SaveDriftTotal(int cash);

  static void describe(Type<DriftManager>& type);

 private:
  void onWake() override { instance = this; }
  void onFirstFrame() override;
  void onFrame() override;

  bool eligible() const { return isDriftingTemp && (!roadDetection || isOnRoad); }
  void normalStep(bool power);
  void delayStep(bool power);
  void driftingStep(bool power);
  void bank(bool power);
  void colourGauge();
  void moveGauge(float by);
  void probeRoad();
  TimedSequence stopDriftNow();
  TimedSequence DriftFactor();
  TimedSequence saveScore();
  TimedSequence RayscastUpdate();

  float driftScore_ = 0;
  RunningSequence factor_;
  std::vector<RunningSequence> pendingStops_;
};

/// On the player's car: touching a wall wipes the running drift score.
class DriftCollision final : public Component {
 public:
  Ref<DriftManager> manager;
  std::string cornerTag = "Wall";

  static void describe(Type<DriftCollision>& type);

 private:
  void onWake() override;
  void onCollisionEnter(const Collision& collision) override;
};

/// Marks the child of a car from which the road below is probed.
class RaycastSpot final : public Component {
 public:
  static void describe(Type<RaycastSpot>&) {}
};

}  // namespace kelvard
