/*
 * Drives GetExp, the call that rewards a kill, and checks its effects on the account's experience
 * and level, the rank-up sound and the spree notice. The fixture's small base of 1.5 keeps the
 * rank limits, level times base, easy to work out by hand.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "fixtures/test_world.h"
#include "platform/audio/mixer.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/text.h"

namespace kelvard {
namespace {

class Experience : public testing::Test {
 protected:
  Experience() {
    world.build(R"(
GameData: {use: core/GameData, components: {GameResources: {baseExp: 1.5, ExpForKill: 1.5}}}
Account: {use: core/Account}
Audio: {components: {Audio: {}}}
Notice: {components: {Text: {}, PopupInfoMessage: {}}}
)");
    // Comes after the build, since the guest takes its first experience, 1.5, from the game data.
    AccountUtility::GenerateGuest();
  }

  Account& account() { return Authentication::instance->MyAccount; }
  GameResources& data() { return **GameResources::instance; }
  std::string notice() { return world.get<Text>("Notice").text(); }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(Experience, AFirstKillRanksUpAndItsRewardMayRankUpAgain) {
  ASSERT_EQ(account().experience, 1.5f);
  data().GetExp(10);
  EXPECT_EQ(account().level, 3) << "1.5 reaches 1.5 x 1, and then 1.5 + 1.5 reaches 1.5 x 2";
  EXPECT_EQ(account().experience, 3.0f) << "what ranked up is not added";
  EXPECT_TRUE(mixer().takePlayed("rank_up"));
  EXPECT_EQ(preferences().getInt("Level"), 3) << "a guest's rank-up is saved";
  // 3 + 1 = 4 stays below the next limit, 1.5 x 3 = 4.5, so it is simply added.
  data().GetExp(1);
  EXPECT_EQ(account().level, 3);
  EXPECT_EQ(account().experience, 4.0f);
}

TEST_F(Experience, TheTopRankDropsWhatWouldRankUp) {
  // The limit here is 1.5 x 50 = 75. Adding 5 to 70 would reach it, so all 5 are dropped; 4.5
  // stops at 74.5 and counts.
  account().level = 50;
  account().experience = 70;
  data().GetExp(5);
  EXPECT_EQ(account().experience, 70);
  EXPECT_FALSE(mixer().takePlayed("rank_up"));
  data().GetExp(4.5f);
  EXPECT_EQ(account().experience, 74.5f);
  EXPECT_EQ(account().level, 50);
}

TEST_F(Experience, KillsWithinFortySecondsAnnounceASpree) {
  // At level 1 the guest's 1.5 already meets the limit, so even GetExp(0) would rank up. The top
  // level keeps that out of the test.
  account().level = 50;
  const std::vector<std::string> announced{"First Blood!", "Double Kill!", "Triple Kill!",  "Killing Spree!",
                                           "Mega Kill!",   "Ultra Kill!",  "Whicked Sick!", "Monster Kill!",
                                           "Holly Shit!",  "RAMPAGE!"};
  data().KillingSpreeTimer = 41;  // a quiet start
  for (const std::string& line : announced) {
    data().GetExp(0);
    EXPECT_EQ(notice(), line);
    // Ten kills five seconds apart span 45 seconds, so the forty seconds run from the previous
    // kill, not the first.
    world.runFor(5);
  }
  data().GetExp(0);
  EXPECT_EQ(notice(), "") << "the eleventh kill is not announced";
  world.runFor(41);
  data().GetExp(0);
  EXPECT_EQ(notice(), "First Blood!");
  EXPECT_EQ(data().killingSpreeMultiplier, 1);
}

TEST_F(Experience, RanksHaveIconsAndTheStoredRunTimeHoldsFromTheStart) {
  ASSERT_EQ(data().Ranks.size(), 50);
  EXPECT_TRUE(data().GetRankSpriteByLevel(0) == data().Ranks.front().rankIco);
  // Levels outside 1 to 50 get the first rank's icon.
  EXPECT_TRUE(data().GetRankSpriteByLevel(51) == data().Ranks.front().rankIco);
  EXPECT_FALSE(data().GetRankSpriteByLevel(7) == data().Ranks.front().rankIco);
  // Must be stored before the build, as the new game data reads it while being built, with no
  // frame run.
  preferences().setInt("RunTime", 4);
  world.build("GameData2: {use: core/GameData}");
  EXPECT_EQ(GameResources::runTime, 4);
  EXPECT_EQ(GameResources::instance->_runTime, 4);
}

}  // namespace
}  // namespace kelvard
