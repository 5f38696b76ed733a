#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "core/ads/ad_rewards.h"
#include "core/settings/settings.h"
#include "fixtures/test_world.h"
#include "platform/ads/ads_service.h"
#include "platform/render/screen.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

class SettingsAndAds : public testing::Test {
 protected:
  void start() { world.build("GameData: {use: core/GameData}\nAccount: {use: core/Account}"); }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(SettingsAndAds, StoredSensitivityIsClampedAndZeroMeansTheDefault) {
  const std::pair<float, float> cases[] = {{25, 10}, {0.01f, 0.1f}, {0, 2.5f}, {4, 4}};
  for (const auto& [stored, loaded] : cases) {
    preferences().setFloat("sensitivity", stored);
    EXPECT_FLOAT_EQ(Settings::storedSensitivity(), loaded) << stored;
  }
}

TEST_F(SettingsAndAds, AStoredQualityOfZeroIsLevelZeroAndOnlyAMissingOneIsTheDefault) {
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
  EXPECT_FALSE(Settings::storedFog());
  EXPECT_FALSE(Settings::storedShadows());
}

TEST_F(SettingsAndAds, NoInterstitialInTheFirstFiveMinutesThenAtMostOneInFive) {
  start();
  AdsService& ads = AdsService::instance();
  EXPECT_FALSE(ads.showInterstitial());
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
  account.experience = 10.5f;
  std::optional<bool> watched;
  AdsService::instance().showRewardedVideo([&](bool completed) { watched = completed; });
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

}  // namespace
}  // namespace kelvard
