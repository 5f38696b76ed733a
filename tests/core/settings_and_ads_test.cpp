/*
 * Checks how stored settings are read and applied, when ads may be shown and what a watched clip
 * pays, and how the welcome window treats the account. Tests call start() to create the game data
 * and account objects, after setting any preference those must find. Game time is run forward to
 * pass ad intervals and clip lengths, and clips are ended through the AdView. Rewards are then
 * read from preferences, labels or the account.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "core/ads/ad_rewards.h"
#include "core/menus/welcome_window.h"
#include "core/services/prefs_handler.h"
#include "core/settings/settings.h"
#include "fixtures/test_world.h"
#include "platform/ads/ads_service.h"
#include "platform/render/screen.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

class SettingsAndAds : public testing::Test {
 protected:
  // Kept apart from the fixture's construction so that a test can write preferences first.
  void start() { world.build("GameData: {use: core/GameData}\nAccount: {use: core/Account}"); }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(SettingsAndAds, StoredSensitivityIsClampedAndZeroMeansTheDefault) {
  // Values are held between 0.1 and 10, so 25 becomes 10 and 0.01 becomes 0.1. Zero is treated
  // before the clamp: it gives 2.5, not the lower limit.
  const std::pair<float, float> cases[] = {{25, 10}, {0.01f, 0.1f}, {0, 2.5f}, {4, 4}};
  for (const auto& [stored, loaded] : cases) {
    preferences().setFloat("sensitivity", stored);
    EXPECT_FLOAT_EQ(Settings::storedSensitivity(), loaded) << stored;
  }
}

TEST_F(SettingsAndAds, AStoredQualityOfZeroIsLevelZeroAndOnlyAMissingOneIsTheDefault) {
  // With nothing stored, the level is 3. A stored 0 must not be mistaken for a missing value, so
  // it is applied as level 0, and the next step stores 1.
  EXPECT_EQ(Settings::storedQuality(), 3);
  preferences().setInt("quality", 0);
  start();
  EXPECT_EQ(graphics().qualityLevel(), 0);
  Settings::instance->SetNextQualityLevel();
  EXPECT_EQ(preferences().getInt("quality"), 1);
}

TEST_F(SettingsAndAds, FogAndShadowsHoldAcrossAStart) {
  start();
  Settings::instance->SetShadows(false);
  Settings::instance->SetFog(false);
  EXPECT_FALSE(graphics().shadows);
  // The static readers take the value from storage, so these checks show what a later start would
  // find, not just the state of the current instance.
  EXPECT_FALSE(Settings::storedFog());
  EXPECT_FALSE(Settings::storedShadows());
}

TEST_F(SettingsAndAds, NoInterstitialInTheFirstFiveMinutesThenAtMostOneInFive) {
  start();
  AdsService& ads = AdsService::instance();
  EXPECT_FALSE(ads.showInterstitial());
  // The first interval of 300 seconds has just passed at 301. The next ad is refused at 302 and
  // allowed at 602, which is 301 seconds after the last one shown.
  world.runFor(301);
  EXPECT_TRUE(ads.showInterstitial());
  world.runFor(1);
  EXPECT_FALSE(ads.showInterstitial()) << "a second one a moment later";
  world.runFor(300);
  EXPECT_TRUE(ads.showInterstitial());
}

TEST_F(SettingsAndAds, ARewardedClipPaysOnlyWhenPlayedToItsEnd) {
  start();
  AccountUtility::GenerateGuest();
  Account& account = Authentication::instance->MyAccount;
  // The half is deliberate: 10.5 + 1000 = 1010.5, a tie, which is stored as the even 1010 where
  // rounding up would give 1011.
  account.experience = 10.5f;
  // An optional tells a callback that has not run from one that reported false.
  std::optional<bool> watched;
  AdsService::instance().showRewardedVideo([&](bool completed) { watched = completed; });
  // Closing after 2 seconds must report false; 16 seconds are enough to reach the clip's end and
  // report true.
  world.runFor(2);
  findFirst<AdView>()->Close();
  EXPECT_EQ(watched, false);
  AdsService::instance().showRewardedVideo([&](bool completed) {
    watched = completed;
    if (completed) grantExperience(1000);
  });
  world.runFor(16);
  findFirst<AdView>()->Close();
  EXPECT_EQ(watched, true);
  EXPECT_EQ(preferences().getInt("Experience"), 1010) << "halves go to the even neighbour";
}

TEST_F(SettingsAndAds, ThePromotionsCountersRiseOnlyForAClipWatchedToItsEnd) {
  start();
  AccountUtility::GenerateGuest();
  world.build(
      "Clips: {components: {r_RankUPRewardControllercv1: {}, r_XPRewarded: {}}}\n"
      "Level: {components: {Text: {}, ShowLevel: {}}}\n"
      "XP: {components: {Text: {}, ShowXP: {sufix: \" points\"}}}");
  world.runFrames(1);
  EXPECT_EQ(world.get<Text>("Level").text(), "Level: 0") << "a missing counter shows as nothing";
  // Plays a clip for the given time and closes it. The last frame gives the labels time to pick up
  // a changed counter.
  const auto watch = [&](auto& clips, double seconds) {
    clips.ShowRewardedVideo();
    world.runFor(seconds);
    findFirst<AdView>()->Close();
    world.runFrames(1);
  };
  auto& forLevel = world.get<r_RankUPRewardControllercv1>("Clips");
  auto& forExperience = world.get<r_XPRewarded>("Clips");
  // Both clips are closed early, so neither counter may move. The full runs below raise Level by 1
  // and XP by 1000, each through its own component.
  watch(forLevel, 1);
  watch(forExperience, 3);
  EXPECT_EQ(m_PrefsHandler::GetInt("Level"), 0);
  EXPECT_EQ(m_PrefsHandler::GetInt("XP"), 0);
  watch(forLevel, 16);
  watch(forExperience, 16);
  EXPECT_EQ(world.get<Text>("Level").text(), "Level: 1");
  EXPECT_EQ(world.get<Text>("XP").text(), "XP: 1000 points");
  EXPECT_EQ(Authentication::instance->MyAccount.level, 1) << "the account's own rank is not these counters";
}

TEST_F(SettingsAndAds, TheMenusRecordKeepsALoggedInPlayerAndMakesAGuestOfNoOne) {
  start();
  // Stored before any guest exists; the count must turn up in the guest account made at the end.
  preferences().setInt("KillZombie", 4);
  Account& account = Authentication::instance->MyAccount;
  account.username = "kim@example.org";
  account.IsGuest = false;
  account.spWin = 2;
  world.build(
      "Record:\n"
      "  components: {WelcomeBehaviour: {Welcome: Welcome, spWin: Won, zombieKills: Zombies}}\n"
      "  children: {Welcome: {components: {Text: {}}}, Won: {components: {Text: {}}}, Zombies: {components: {Text: "
      "{}}}}");
  world.runFrames(2);
  EXPECT_EQ(world.get<Text>("Record/Welcome").text(), "Welcome back, kim@example.org!");
  EXPECT_EQ(world.get<Text>("Record/Won").text(), "Level Completed: 2");
  EXPECT_FALSE(Authentication::instance->MyAccount.IsGuest) << "a logged-in player is not made a guest again";
  // A default Account stands for a device on which no one is logged in. The second window has no
  // labels assigned, so it also shows that WelcomeBehaviour works without them.
  Authentication::instance->MyAccount = Account();
  world.build("Again: {components: {WelcomeBehaviour: {}}}");
  world.runFrames(2);
  EXPECT_TRUE(Authentication::instance->MyAccount.IsGuest) << "a device without an account starts as a guest";
  EXPECT_EQ(Authentication::instance->MyAccount.KillZombieSp, 4);
}

}  // namespace
}  // namespace kelvard
