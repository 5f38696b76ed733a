/*
 * Connects scene components to the one AdsService and turns a clip's completion callback into
 * progress. Rewards take one of two routes: the account held by Authentication, whose level or
 * experience changes before PushProgress and a lobby refresh, or integer counters in the
 * preferences, which leave the account alone. Methods registered in describe can be reached by
 * name, and several rewards have a twin that pays without a clip. Consent and the rating prompt
 * keep their answers as 0 or 1 in preferences() and read them back on a later first frame.
 */
#include "core/ads/ad_rewards.h"

#include "core/account/authentication.h"
#include "core/services/prefs_handler.h"
#include "match/lobby/lobby_interface.h"
#include "platform/ads/ads_service.h"
#include "platform/render/screen.h"
#include "platform/scene/log.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

constexpr int kLargeReward = 100000;
constexpr int kClipExperience = 1000;
/// The consent panel's two answers, whether the rating prompt has been answered, and the clips' own counter.
constexpr std::string_view kConsented = "buttonStateTrue", kRefused = "buttonStateFalse", kRated = "rateTrue";
constexpr std::string_view kClipXp = "XP";
/// A promotion's start asks for smooth frames; the display's refresh rate still caps them.
constexpr int kPromotionFrameRate = 300;

AdsService& ads() { return AdsService::instance(); }

// Rewards can be granted where no lobby exists, so a missing instance is skipped. Callers run this
// last, after the account has changed.
void refreshLobby() {
  if (LobbyInterface::instance) LobbyInterface::instance->Feed();
}

void closedFrom(const std::string& advertiser) {
  if (ads().debug) logInfo("Interstitial closed from: {} -> Resume Game ", advertiser);
}

constexpr std::string_view kSkipped = "Ad skipped -> no reward for you";

/// A rank for a clip watched to its end; `keepsExperience` false starts the new rank's experience from nothing.
void levelForClip(bool completed, bool keepsExperience) {
  if (!completed) return logInfo("{}", kSkipped);
  logInfo("Give reward");
  // Tested when the callback runs rather than when the clip is requested, because the account may
  // have gone in between.
  if (!Authentication::instance) return;
  Account& account = Authentication::instance->MyAccount;
  account.level += 1;
  // Level 7 with 450 experience becomes level 8 with 0 here, or level 8 with 450 when the
  // experience is kept. Both changes come before PushProgress, so it never meets the new rank
  // beside the old experience.
  if (!keepsExperience) account.experience = 0;
  Authentication::instance->PushProgress();
  refreshLobby();
}

/// Adds to one of the promotions' own counters, missing counting as nothing.
void raisePrefixed(std::string_view key, int amount) {
  // PromotionCounter reads through m_PrefsHandler too, so a raised "Level" or "XP" appears at the
  // next onFrame of ShowLevel or ShowXP without any notification.
  m_PrefsHandler::SetInt(key, m_PrefsHandler::GetInt(key) + amount);
}

}  // namespace

// Precondition: Authentication::instance exists, since it is used here without a test. The clip
// callback in rewardedXP checks it before calling.
void grantExperience(float amount) {
  logInfo("Give reward");
  Account& account = Authentication::instance->MyAccount;
  account.experience += amount;
  // The account keeps the fraction while the stored copy is a whole number, so the two can differ
  // by up to half a point.
  preferences().setInt(account_keys::Experience, roundToInt(account.experience));
  Authentication::instance->PushProgress();
  refreshLobby();
}

// Has the same precondition as grantExperience: Authentication::instance must exist. The
// experience is left as it was, unlike in the clip of Interstitial.
void grantLevel() {
  logInfo("ad completed succefully");
  Authentication::instance->MyAccount.level += 1;
  Authentication::instance->PushProgress();
  refreshLobby();
}

void bannerAds::onWake() { ads().initialise(); }

void bannerAds::onEnable() {
  // Availability is asked once for each enabling, so switching the component off and on again
  // repeats the question.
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
  // The callback captures nothing from the component, so it does not depend on the component
  // outliving the clip.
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
  // Copied out before the clip starts: the callback then needs no access to this component, and a
  // later change of the reward field does not alter what this clip pays.
  const float amount = static_cast<float>(reward);
  ads().showRewardedVideo([amount](bool completed) {
    if (!completed) return logInfo("rewarded no finished ");
    if (Authentication::instance) grantExperience(amount);
  });
}

void rewardedXP::ShowxpUP() { grantExperience(kLargeReward); }

void Interstitial::describe(Type<Interstitial>& type) {
  type.method("exitShowAds", &Interstitial::exitShowAds)
      .method("ShowRewardedVideo", &Interstitial::ShowRewardedVideo)
      .method("ShowLEVELtest", &Interstitial::ShowLEVELtest);
}

void Interstitial::onWake() { ads().initialise(); }

void Interstitial::onFirstFrame() { logInfo("Interstitial show on start"); }

void Interstitial::exitShowAds() { ads().showInterstitial(closedFrom); }

void Interstitial::ShowRewardedVideo() {
  ads().showRewardedVideo([](bool completed) { levelForClip(completed, false); });
}

void Interstitial::ShowLEVELtest() {
  Authentication::instance->MyAccount.level += 1;
  Authentication::instance->PushProgress();
  refreshLobby();
}

void UpbannerAds::onWake() { ads().initialise(); }

void UpbannerAds::onDestroy() { ads().hideBanner(); }

void InterstitialNotShow::describe(Type<InterstitialNotShow>& type) {
  type.method("exitShowAds", &InterstitialNotShow::exitShowAds)
      .method("ShowRewardedVideo", &InterstitialNotShow::ShowRewardedVideo);
}

void InterstitialNotShow::onWake() { ads().initialise(); }

void InterstitialNotShow::exitShowAds() { ads().showInterstitial(closedFrom); }

void InterstitialNotShow::ShowRewardedVideo() {
  ads().showRewardedVideo([](bool completed) { levelForClip(completed, true); });
}

void Interstitial_OnStart::describe(Type<Interstitial_OnStart>& type) {
  type.method("exitShowAds", &Interstitial_OnStart::exitShowAds)
      .method("ShowRewardedVideo", &Interstitial_OnStart::ShowRewardedVideo);
}

void Interstitial_OnStart::onWake() { ads().initialise(); }

void Interstitial_OnStart::onFirstFrame() {
  graphics().targetFrameRate = kPromotionFrameRate;
  exitShowAds();
}

void Interstitial_OnStart::exitShowAds() { ads().showInterstitial(closedFrom); }

void Interstitial_OnStart::ShowRewardedVideo() {
  // The result only picks the log line; neither the account nor a counter changes.
  ads().showRewardedVideo(
      [](bool completed) { logInfo("{}", completed ? std::string_view("Give reward") : kSkipped); });
}

void r_RankUPRewardControllercv1::describe(Type<r_RankUPRewardControllercv1>& type) {
  type.method("ShowRewardedVideo", &r_RankUPRewardControllercv1::ShowRewardedVideo);
}

void r_RankUPRewardControllercv1::onWake() { ads().initialise(); }

void r_RankUPRewardControllercv1::ShowRewardedVideo() {
  ads().showRewardedVideo([](bool completed) {
    if (!completed) return logInfo("{}", kSkipped);
    // This is the counter that ShowLevel displays; the level in MyAccount stays the same.
    raisePrefixed("Level", 1);
    logInfo("Give XP reward");
  });
}

void r_XPRewarded::describe(Type<r_XPRewarded>& type) {
  type.method("ShowRewardedVideo", &r_XPRewarded::ShowRewardedVideo)
      .method("XXXXPPPPPtestttt", &r_XPRewarded::XXXXPPPPPtestttt);
}

void r_XPRewarded::onWake() { ads().initialise(); }

void r_XPRewarded::ShowRewardedVideo() {
  ads().showRewardedVideo([](bool completed) {
    if (!completed) return logInfo("{}", kSkipped);
    logInfo("Give reward");
    raisePrefixed(kClipXp, kClipExperience);
  });
}

void r_XPRewarded::XXXXPPPPPtestttt() { raisePrefixed(kClipXp, kClipExperience); }

void r_XPRewardedv1::describe(Type<r_XPRewardedv1>& type) {
  type.method("ShowRewardedVideo", &r_XPRewardedv1::ShowRewardedVideo)
      .method("CompleteMethod", &r_XPRewardedv1::CompleteMethod)
      .method("XXXXPPPPPtestttt", &r_XPRewardedv1::XXXXPPPPPtestttt);
}

// Receives the outcome of a clip from outside, as this component requests none itself. The payment
// is shared with the method that pays without a clip, so both add the same 1000.
void r_XPRewardedv1::CompleteMethod(bool completed) {
  if (!completed) return logInfo("{}", kSkipped);
  logInfo("Give reward");
  XXXXPPPPPtestttt();
}

void r_XPRewardedv1::XXXXPPPPPtestttt() {
  // Uses preferences() directly, whereas r_XPRewarded raises the same key through m_PrefsHandler.
  // Keep the two routes apart when changing either.
  preferences().setInt(kClipXp, preferences().getInt(kClipXp) + kClipExperience);
}

void LinkMobile::moreGames(std::string url) { openUrl(url); }

// Looked up once and kept; if the object has no Text, the reference stays empty and onFrame does
// nothing.
void PromotionCounter::onWake() { txt = get<Text>(); }

void PromotionCounter::onFrame() {
  // The value is polled, so writers need not know about the display. With the prefix "XP: ", a
  // counter of 2000 and an empty suffix, the text is "XP: 2000". key_ is a view that owns nothing,
  // which works because the subclasses pass string literals.
  if (txt) txt->setPlainText(prefix + std::to_string(m_PrefsHandler::GetInt(key_)) + sufix);
}

void AdsSpawnUI::onFirstFrame() {
  if (uiAdsSpawn) instantiate(uiAdsSpawn);
}

void m_Privacy::describe(Type<m_Privacy>& type) {
  type.field("privacyPannel", &m_Privacy::privacyPannel);
  type.method("consetnsTrue", &m_Privacy::consetnsTrue).method("consetnsFalse", &m_Privacy::consetnsFalse);
}

void m_Privacy::onFirstFrame() {
  PreferenceStore& store = preferences();
  // Handles one of the two answers. A missing key is seeded with 1 and reported as false, leaving
  // the panel untouched; an existing key hides the panel, and its value decides whether consent is
  // passed on.
  const auto answered = [&](std::string_view key, bool consent) {
    if (!store.hasKey(key)) {
      store.setInt(key, 1);
      return false;
    }
    // 0 marks the answer the player chose, while 1 is just the seed. With 1 stored for consent and
    // 0 for refusal, only setUserConsent(false) is called.
    if (store.getInt(key) == 0) ads().setUserConsent(consent);
    ads().initialise();
    if (privacyPannel) privacyPannel->setActive(false);
    return true;
  };
  // Both calls must run, so their results are kept before being combined. Written directly inside
  // the ||, a true first result would skip the second call, and a stored refusal would never reach
  // the service.
  const bool keptTrue = answered(kConsented, true);
  const bool keptFalse = answered(kRefused, false);
  if (keptTrue || keptFalse) ads().initialise();
}

void m_Privacy::consetnsTrue() {
  if (privacyPannel) privacyPannel->setActive(false);
  // 0 records this answer for the next start, while the call below applies it in the current
  // session.
  preferences().setInt(kConsented, 0);
  ads().setUserConsent(true);
  logInfo("true");
}

void m_Privacy::consetnsFalse() {
  if (privacyPannel) privacyPannel->setActive(false);
  preferences().setInt(kRefused, 0);
  ads().setUserConsent(false);
  logInfo("false");
}

void m_Rating::describe(Type<m_Rating>& type) {
  type.field("gameLink", &m_Rating::gameLink).field("ratingPannel", &m_Rating::ratingPannel);
  type.method("OkRateNow", &m_Rating::OkRateNow)
      .method("OkNeverAsk", &m_Rating::OkNeverAsk)
      .method("OkAskLater", &m_Rating::OkAskLater);
}

// Three cases: a missing key shows the panel and stores 1, a stored 0 hides it, and a stored 1
// leaves it as the scene set it.
void m_Rating::onFirstFrame() {
  PreferenceStore& store = preferences();
  if (!store.hasKey(kRated)) {
    store.setInt(kRated, 1);
    if (ratingPannel) ratingPannel->setActive(true);
  } else if (store.getInt(kRated) == 0 && ratingPannel) {
    ratingPannel->setActive(false);
  }
}

void m_Rating::OkRateNow() {
  if (ratingPannel) ratingPannel->setActive(false);
  openUrl(gameLink);
  preferences().setInt(kRated, 1);
  logInfo("rate true");
}

void m_Rating::OkNeverAsk() {
  if (ratingPannel) ratingPannel->setActive(false);
  // 0 is the value that makes onFirstFrame hide the panel on later starts.
  preferences().setInt(kRated, 0);
  logInfo("never ask");
}

// Stores nothing, so the value seeded by onFirstFrame stays in force.
void m_Rating::OkAskLater() {
  if (ratingPannel) ratingPannel->setActive(false);
  logInfo("will show again");
}

}  // namespace kelvard
