#pragma once

#include <string>

#include "platform/scene/type.h"

namespace kelvard {

/// Starts the promotions and shows the banner while it is switched on.
class bannerAds final : public Component {
 public:
  static void describe(Type<bannerAds>&) {}

 private:
  void onWake() override;
  void onEnable() override;
  void onDisable() override;
};

/// A rewarded clip for one rank.
class rewardedLevel final : public Component {
 public:
  /// Grants without a clip; for testing.
  bool DEBUG = false;

  void FREE_ShowLevelUp();
  void ShowRewardedVideo();
  /// The reward without a clip.
  void FREE_LEVELUP_REAL();

  static void describe(Type<rewardedLevel>& type);

 private:
  void onWake() override;
};

/// A rewarded clip for experience.
class rewardedXP final : public Component {
 public:
  int reward = 1000;  // experience for a clip watched to its end

  void ShowRewardedVideo();
  /// A large reward without a clip.
  void ShowxpUP();

  static void describe(Type<rewardedXP>& type);

 private:
  void onWake() override;
};

/// An interstitial between screens, shown only as often as the promotions allow.
class Interstitial final : public Component {
 public:
  void exitShowAds();

  static void describe(Type<Interstitial>& type);

 private:
  void onWake() override;
};

/// The first-run consent question. Once answered, it never shows again.
class m_Privacy final : public Component {
 public:
  Ref<SceneObject> privacyPannel;

  void consetnsTrue();
  void consetnsFalse();

  static void describe(Type<m_Privacy>& type);

 private:
  void onFirstFrame() override;
};

/// The prompt to rate the game.
class m_Rating final : public Component {
 public:
  /// The game's page in the store.
  std::string gameLink;
  Ref<SceneObject> ratingPannel;

  void OkRateNow();
  void OkNeverAsk();
  void OkAskLater();

  static void describe(Type<m_Rating>& type);

 private:
  void onFirstFrame() override;
};

/// Experience rewards: the local account gains, stores and saves them.
void grantExperience(float amount);
void grantLevel();

}  // namespace kelvard
