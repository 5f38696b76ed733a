#pragma once

#include <string>

#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/text.h"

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
  void refreshAdsVar() {}

  static void describe(Type<rewardedLevel>& type);

 private:
  void onWake() override;
  void onFirstFrame() override { callLater("refreshAdsVar", 0.02f); }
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
  /// A clip for one rank; the experience starts again from nothing.
  void ShowRewardedVideo();
  /// A rank without a clip.
  void ShowLEVELtest();

  static void describe(Type<Interstitial>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
};

/// Stops showing the banner when it goes.
class UpbannerAds final : public Component {
 public:
  static void describe(Type<UpbannerAds>&) {}

 private:
  void onWake() override;
  void onDestroy() override;
};

/// An interstitial that may also offer a clip for a rank, keeping the experience.
class InterstitialNotShow final : public Component {
 public:
  void exitShowAds();
  void ShowRewardedVideo();

  static void describe(Type<InterstitialNotShow>& type);

 private:
  void onWake() override;
};

/// Tries an interstitial as its scene starts; the promotions' own rules keep it out of a run's first minutes.
class Interstitial_OnStart final : public Component {
 public:
  void exitShowAds();
  /// A clip that pays nothing.
  void ShowRewardedVideo();

  static void describe(Type<Interstitial_OnStart>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
};

/// A clip for one step of the promotions' own level counter.
class r_RankUPRewardControllercv1 final : public Component {
 public:
  void ShowRewardedVideo();

  static void describe(Type<r_RankUPRewardControllercv1>& type);

 private:
  void onWake() override;
};

/// A clip for experience on the promotions' own counter.
class r_XPRewarded final : public Component {
 public:
  void ShowRewardedVideo();
  /// The reward without a clip.
  void XXXXPPPPPtestttt();

  static void describe(Type<r_XPRewarded>& type);

 private:
  void onWake() override;
};

/// Experience on a plain counter, paid by `CompleteMethod`.
class r_XPRewardedv1 final : public Component {
 public:
  /// Shows nothing: this layout pays through `CompleteMethod`.
  void ShowRewardedVideo() {}
  void CompleteMethod(bool completed);
  /// The reward without a clip.
  void XXXXPPPPPtestttt();

  static void describe(Type<r_XPRewardedv1>& type);
};

/// A button that opens the address it is given.
class LinkMobile final : public Component {
 public:
  void moreGames(std::string url);

  static void describe(Type<LinkMobile>& type) { type.method("moreGames", &LinkMobile::moreGames); }
};

/// Shows one of the promotions' counters, a prefixed preference, on the text beside it every frame.
class PromotionCounter : public Component {
 public:
  std::string prefix, sufix;

  template <class T>
  static void describeCounter(Type<T>& type) {
    type.field("prefix", &T::prefix).field("sufix", &T::sufix);
  }

 protected:
  explicit PromotionCounter(std::string_view key, std::string_view shownAs) : prefix(shownAs), key_(key) {}

 private:
  void onWake() override;
  void onFrame() override;
  std::string_view key_;
  Ref<Text> txt;
};

class ShowLevel final : public PromotionCounter {
 public:
  ShowLevel() : PromotionCounter("Level", "Level: ") {}
  static void describe(Type<ShowLevel>& type) { describeCounter(type); }
};

class ShowXP final : public PromotionCounter {
 public:
  ShowXP() : PromotionCounter("XP", "XP: ") {}
  static void describe(Type<ShowXP>& type) { describeCounter(type); }
};

/// Puts a copy of a promotion's layout on the screen as its scene starts.
class AdsSpawnUI final : public Component {
 public:
  Template uiAdsSpawn;

  static void describe(Type<AdsSpawnUI>& type) { type.field("uiAdsSpawn", &AdsSpawnUI::uiAdsSpawn); }

 private:
  void onFirstFrame() override;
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
