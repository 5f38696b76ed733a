#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/scene/static.h"
#include "platform/scene/type.h"
#include "platform/ui/text.h"

namespace kelvard {

/// `ads` in content/settings.yaml: the templates that show the game's own promotions, and how often.
struct AdSettings {
  static constexpr std::string_view kSection = "ads";
  std::string banner, interstitial, rewarded;  // template names
  double quietSeconds = 300;                   // no interstitial this early in a run
  double interstitialGap = 300;                // seconds from one interstitial to the next
  float clipSeconds = 15;                      // a rewarded clip pays once it has played this long

  static void describe(Type<AdSettings>& type) {
    type.field("banner", &AdSettings::banner)
        .field("interstitial", &AdSettings::interstitial)
        .field("rewarded", &AdSettings::rewarded)
        .field("quietSeconds", &AdSettings::quietSeconds)
        .field("interstitialGap", &AdSettings::interstitialGap)
        .field("clipSeconds", &AdSettings::clipSeconds);
  }
};

/// Shows the game's own promotions from content: a banner, an interstitial that closes at once, and a rewarded clip
/// that pays only when it has played to its end. It sends nothing anywhere.
class AdsService {
 public:
  /// The current application's.
  static AdsService& instance();

  void initialise() { initialised_ = true; }
  void setUserConsent(bool consent) { consent_ = consent; }
  bool hasConsent() const { return consent_; }

  bool bannerAvailable() const;
  void showBanner();
  void hideBanner();
  /// False when it is too early in the run, or too soon after the last one.
  bool showInterstitial();
  /// `onDone` hears whether the clip played to its end.
  void showRewardedVideo(std::function<void(bool)> onDone);

 private:
  bool initialised_ = false, consent_ = false;
  double lastInterstitial_ = -1;
  Ref<SceneObject> banner_;
};

/// A promotion on the screen. It closes through `Close`; a rewarded one counts down first.
class AdView final : public Component {
 public:
  /// Says how long the clip has to play; optional.
  Ref<Text> countdown;
  /// What the close button says: "Skip" while a clip plays, "Collect reward" after.
  Ref<Text> closeLabel;

  void Close();

  static void describe(Type<AdView>& type);

 private:
  friend class AdsService;

  void onFrame() override;

  bool rewarded_ = false;
  float left_ = 0;  // real seconds
  std::function<void(bool)> onDone_;
};

}  // namespace kelvard
