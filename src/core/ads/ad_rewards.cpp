#include "core/ads/ad_rewards.h"

#include "core/account/authentication.h"
#include "match/lobby/lobby_interface.h"
#include "platform/ads/ads_service.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

constexpr int kLargeReward = 100000;

AdsService& ads() { return AdsService::instance(); }

void refreshLobby() {
  if (LobbyInterface::instance) LobbyInterface::instance->Feed();
}

}  // namespace

void grantExperience(float amount) {
  logInfo("Give reward");
  Account& account = Authentication::instance->MyAccount;
  account.experience += amount;
  preferences().setInt(account_keys::Experience, roundToInt(account.experience));
  Authentication::instance->PushProgress();
  refreshLobby();
}

void grantLevel() {
  logInfo("ad completed succefully");
  Authentication::instance->MyAccount.level += 1;
  Authentication::instance->PushProgress();
  refreshLobby();
}

void bannerAds::onWake() { ads().initialise(); }

void bannerAds::onEnable() {
  if (ads().bannerAvailable()) ads().showBanner();
}

void bannerAds::onDisable() { ads().hideBanner(); }

void rewardedLevel::describe(Type<rewardedLevel>& type) {
  type.field("DEBUG", &rewardedLevel::DEBUG);
  type.method("FREE_ShowLevelUp", &rewardedLevel::FREE_ShowLevelUp)
      .method("ShowRewardedVideo", &rewardedLevel::ShowRewardedVideo)
      .method("FREE_LEVELUP_REAL", &rewardedLevel::FREE_LEVELUP_REAL);
}

void rewardedLevel::onWake() { ads().initialise(); }

void rewardedLevel::FREE_ShowLevelUp() { DEBUG ? FREE_LEVELUP_REAL() : ShowRewardedVideo(); }

void rewardedLevel::ShowRewardedVideo() {
  logInfo("starting rewarded ad");
  ads().showRewardedVideo([](bool completed) {
    if (!completed) return logInfo("ad failed succefully XD");
    if (Authentication::instance) grantLevel();
  });
}

void rewardedLevel::FREE_LEVELUP_REAL() { grantLevel(); }

void rewardedXP::describe(Type<rewardedXP>& type) {
  type.field("reward", &rewardedXP::reward);
  type.method("ShowRewardedVideo", &rewardedXP::ShowRewardedVideo).method("ShowxpUP", &rewardedXP::ShowxpUP);
}

void rewardedXP::onWake() { ads().initialise(); }

void rewardedXP::ShowRewardedVideo() {
  const float amount = static_cast<float>(reward);
  ads().showRewardedVideo([amount](bool completed) {
    if (!completed) return logInfo("rewarded no finished ");
    if (Authentication::instance) grantExperience(amount);
  });
}

void rewardedXP::ShowxpUP() { grantExperience(kLargeReward); }

void Interstitial::describe(Type<Interstitial>& type) { type.method("exitShowAds", &Interstitial::exitShowAds); }

void Interstitial::onWake() { ads().initialise(); }

void Interstitial::exitShowAds() {
  ads().showInterstitial([](const std::string& advertiser) {
    if (ads().debug) logInfo("Interstitial closed from: {} -> Resume Game ", advertiser);
  });
}

void m_Privacy::describe(Type<m_Privacy>& type) {
  type.field("privacyPannel", &m_Privacy::privacyPannel);
  type.method("consetnsTrue", &m_Privacy::consetnsTrue).method("consetnsFalse", &m_Privacy::consetnsFalse);
}

void m_Privacy::onFirstFrame() {
  PreferenceStore& store = preferences();
  const auto answered = [&](std::string_view key, bool consent) {
    if (!store.hasKey(key)) {
      store.setInt(key, 1);
      return false;
    }
    if (store.getInt(key) == 0) ads().setUserConsent(consent);
    ads().initialise();
    if (privacyPannel) privacyPannel->setActive(false);
    return true;
  };
  const bool keptTrue = answered("buttonStateTrue", true);
  const bool keptFalse = answered("buttonStateFalse", false);
  if (keptTrue || keptFalse) ads().initialise();
}

void m_Privacy::consetnsTrue() {
  if (privacyPannel) privacyPannel->setActive(false);
  preferences().setInt("buttonStateTrue", 0);
  ads().setUserConsent(true);
  logInfo("true");
}

void m_Privacy::consetnsFalse() {
  if (privacyPannel) privacyPannel->setActive(false);
  preferences().setInt("buttonStateFalse", 0);
  ads().setUserConsent(false);
  logInfo("false");
}

void m_Rating::describe(Type<m_Rating>& type) {
  type.field("gameLink", &m_Rating::gameLink).field("ratingPannel", &m_Rating::ratingPannel);
  type.method("OkRateNow", &m_Rating::OkRateNow)
      .method("OkNeverAsk", &m_Rating::OkNeverAsk)
      .method("OkAskLater", &m_Rating::OkAskLater);
}

void m_Rating::onFirstFrame() {
  PreferenceStore& store = preferences();
  if (!store.hasKey("rateTrue")) {
    store.setInt("rateTrue", 1);
    if (ratingPannel) ratingPannel->setActive(true);
  } else if (store.getInt("rateTrue") == 0 && ratingPannel) {
    ratingPannel->setActive(false);
  }
}

void m_Rating::OkRateNow() {
  if (ratingPannel) ratingPannel->setActive(false);
  openUrl(gameLink);
  preferences().setInt("rateTrue", 1);
  logInfo("rate true");
}

void m_Rating::OkNeverAsk() {
  if (ratingPannel) ratingPannel->setActive(false);
  preferences().setInt("rateTrue", 0);
  logInfo("never ask");
}

void m_Rating::OkAskLater() {
  if (ratingPannel) ratingPannel->setActive(false);
  logInfo("will show again");
}

}  // namespace kelvard
