/*
 * Checks how a guest account is made, stored and restored, and how semicolon-separated replies are
 * read into an Account. Each test builds the game data and the account object, then works on the
 * one Account that Authentication holds. What has to outlast that object goes through the
 * preference store, so tests write there to pose as an earlier session and read there to see what
 * was saved.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "fixtures/test_world.h"
#include "platform/net/network_session.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

class Accounts : public testing::Test {
 protected:
  Accounts() { world.build("GameData: {use: core/GameData}\nAccount: {use: core/Account}"); }

  Account& account() { return Authentication::instance->MyAccount; }
  PreferenceStore& store() { return preferences(); }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(Accounts, AFirstGuestIsStoredWithRankOneAndTheBaseExperience) {
  GameResources::instance->baseExp = 1.5f;
  // A copy of the dice, not a reference. If making the guest drew from them, the two would be out
  // of step at the comparison below.
  Random before = dice();
  AccountUtility::GenerateGuest();
  const std::string name = account().username;
  ASSERT_TRUE(name.starts_with("Player ")) << name;
  EXPECT_EQ(dice().next(), before.next()) << "the guest's number is not drawn from the match's dice";
  // "Player " is seven characters long, so the number starts at index 7.
  EXPECT_LE(std::stoi(name.substr(7)), 99998);
  EXPECT_TRUE(account().IsGuest);
  EXPECT_EQ(account().level, 1);
  EXPECT_EQ(account().experience, 1.5f);
  // The account keeps 1.5 as it is; only the stored integer is rounded.
  EXPECT_EQ(store().getInt("Experience"), 2) << "halves go to the even integer";
  for (const char* key : {"OldKills", "OldDeaths", "OldGamesPlayed", "OldGamesWon", "OldGamesLost", "KillZombie",
                          "KillSoldier", "SpLose", "SpWin", "SpPlayed", "Deaths"}) {
    EXPECT_TRUE(store().hasKey(key)) << key;
  }
  store().setInt("OldKills", 7);
  store().setInt("Experience", 40);
  // With a guest already stored, this call loads it instead of making another: the name stays and
  // the edited values come in.
  AccountUtility::GenerateGuest();
  EXPECT_EQ(account().username, name);
  EXPECT_EQ(account().kills, 7);
  EXPECT_EQ(account().experience, 40);
}

TEST_F(Accounts, AStatisticsReplyCountsOnlyWhereTheServiceKnowsMore) {
  store().setInt("OldKills", 12);
  store().setInt("OldDeaths", 3);
  account().kills = 11;
  // Counting from 0, field 1 is games played, 2 won, 3 deaths, 6 kills and 7 lost. The reply's 9
  // kills lose to the 11 held, its 7 deaths beat 0, and the stored 12 kills are then overwritten
  // with 11.
  AccountUtility::ParseAccountData(account(), "x;4;2;7;x;x;9;1");
  EXPECT_FALSE(account().IsGuest);
  EXPECT_EQ(account().kills, 11);
  EXPECT_EQ(account().deaths, 7);
  EXPECT_EQ(account().gamesPlayed, 4);
  EXPECT_EQ(account().gamesWon, 2);
  EXPECT_EQ(account().gamesLost, 1);
  EXPECT_EQ(store().getInt("OldKills"), 11);
  EXPECT_EQ(store().getInt("OldGamesLost"), 1);

  // The nickname is set even when the reply is too short to count: the part before the at sign,
  // unless a CustomName is stored.
  account().username = "ann@example.org";
  AccountUtility::ParseAccountData(account(), "a;99;99");
  EXPECT_EQ(account().gamesPlayed, 4) << "a short reply takes nothing";
  EXPECT_EQ(network().localPlayer().nickName(), "ann");
  store().setString("CustomName", "Annie");
  AccountUtility::ParseAccountData(account(), "");
  EXPECT_EQ(network().localPlayer().nickName(), "Annie");
}

TEST_F(Accounts, ARankingRowFillsARecordOrNothing) {
  Account row;
  EXPECT_TRUE(AccountUtility::ParseRankingData(row, "3;12;bob;40;9"));
  EXPECT_EQ(row.PositionInRanking, 3);
  EXPECT_EQ(row.level, 12);
  EXPECT_EQ(row.username, "bob");
  EXPECT_EQ(row.deaths, 9);
  // A row needs all five fields, and its level must be a number.
  EXPECT_FALSE(AccountUtility::ParseRankingData(row, "3;12;bob;40"));
  EXPECT_FALSE(AccountUtility::ParseRankingData(row, "3;x;bob;40;9"));
  row.level = 10;
  EXPECT_TRUE(AccountUtility::IsEnoughLevel(row, 10));
  EXPECT_FALSE(AccountUtility::IsEnoughLevel(row, 11));
}

TEST_F(Accounts, AGuestIsSavedOnThisDeviceAndComesBackAfterARestart) {
  AccountUtility::GenerateGuest();
  account().level = 4;
  account().experience = 12.9f;
  account().kills = 5;
  account().gamesWon = 2;
  // For a guest, a push writes to the preferences. Experience is cut here, 12.9 to 12, whereas a
  // new guest's is rounded.
  Authentication::instance->PushProgress();
  EXPECT_EQ(store().getInt("Experience"), 12) << "cut toward zero";
  EXPECT_FALSE(store().hasKey("SpTotalDeath") && store().getInt("KillZombie") != 0);
  // A second account object in the same world plays the restart. Both exist until the frame ends,
  // so the count is taken before and after it.
  world.build("Account2: {use: core/Account}");
  EXPECT_EQ(findAll<Authentication>().size(), 2) << "the earlier copy goes at the end of the frame";
  world.runFrames(1);
  ASSERT_EQ(findAll<Authentication>().size(), 1);
  EXPECT_EQ(account().gamesWon, 2) << "the counters come with the new copy";
  AccountUtility::GenerateGuest();
  EXPECT_EQ(account().level, 4);
  EXPECT_EQ(account().kills, 5);
}

}  // namespace
}  // namespace kelvard
