#include "match/interface/ingame_interface.h"
#include "match/match_party.h"
#include "match/scoreboard/boards.h"
#include "platform/net/network_session.h"

// The infection and hunt rules across clients: who is picked, who joins which side, and who wins at time-up.

namespace kelvard {
namespace {

using Modes = MatchParty;

const std::string& localTeam() { return network().playerProperties().getString("TeamName"); }

bool resultShows(bool won) {
  Ref<InGameWinScreen> panel = InGameWinScreen::instance;
  return panel && panel->ActiveInHierarchy() && panel->wonScreen->activeSelf() == won &&
         panel->lostScreen->activeSelf() == !won;
}

/// A warm-up of a few seconds, and a match that ends as soon as it begins unless the rules hold the clock.
void shortenClock(float warmupMinutes, int roundMinutes) {
  MatchParty::director().soldierZmBegin = warmupMinutes;
  MatchParty::director().roundDuration = roundMinutes;
}

TEST_F(Modes, OfTwoHumansTheFirstOfTheRoomsListBecomesPatientZeroOnce) {
  const int ann = enter("ann", {.gameMode = "Zombies"});
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    shortenClock(0.05f, 5);
    director().JoinTeam("Humans");
  }
  runUntil([&] { return director().team2Count == 1; });
  runFor(2);
  const std::string first = network().players().front().nickName();
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(director().team1Count, 1) << "client " << client;
    EXPECT_EQ(director().team2Count, 1) << "client " << client;
    EXPECT_TRUE(director().chooseNewZombieOnce) << "client " << client;
    if (network().localPlayer().nickName() == first) {
      EXPECT_EQ(localTeam(), "Zombies");
    }
  }
}

TEST_F(Modes, ARowFollowsItsPlayersSideWhenNoFeedLineTellsOfIt) {
  const int ann = enter("ann", {.gameMode = "Zombies"});
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    shortenClock(1, 5);
    director().JoinTeam("Humans");
  }
  runFor(2);
  as(bob);
  network().playerProperties().set("TeamName", std::string("Zombies"));
  runFor(1);
  as(ann);
  const PlayerData& row = director().playerData.at("bob");
  EXPECT_EQ(row.teamName(), "Zombies");
  ASSERT_TRUE(row.scorePlayerSlot);
  EXPECT_EQ(row.scorePlayerSlot->object().parent(), IngameInterface::instance->ScoreBoard->TeamBContent)
      << "bob's row is under the zombies";
}

/// Ann takes team one and bob team two, then bob leaves the room; the test goes on as ann.
class SideLeft : public MatchParty {
 protected:
  void lastOfTeamTwoLeaves(const std::string& mode) {
    const int ann = enter("ann", {.gameMode = mode});
    shortenClock(1, 5);
    director().JoinTeam(director().team_1.teamName);
    enter("bob");
    shortenClock(1, 5);
    director().JoinTeam(director().team_2.teamName);
    runFor(1);
    network().leaveRoom();
    as(ann);
    runFor(2);
    // Without the lobby's game data some sides have no body; the result does not need one.
    std::erase_if(errors_, [](const std::string& line) { return line.find("No spawn point or body") != line.npos; });
  }
};

TEST_F(SideLeft, TheLastZombieLeavingGivesTheLoneHumanTheMatchAtOnce) {
  lastOfTeamTwoLeaves("Zombies");
  EXPECT_TRUE(director().roundEnded) << "the match ends when the zombie goes, not at its time-up";
  EXPECT_TRUE(resultShows(true));
}

TEST_F(SideLeft, TheLastPropLeavingGivesTheSeekersTheMatchAtOnce) {
  lastOfTeamTwoLeaves("PropHunt");
  EXPECT_TRUE(director().roundEnded) << "the match ends when the prop goes, not at its time-up";
  EXPECT_TRUE(resultShows(true));
  EXPECT_EQ(linesWith("The seekers won the match"), 1);
}

TEST_F(Modes, ALonePlayerKeepsTheClockAndTheNextToJoinStartsAsAZombie) {
  const int ann = enter("ann", {.gameMode = "Zombies"});
  shortenClock(0.05f, 5);
  director().JoinTeam("Humans");
  runFor(5);
  EXPECT_TRUE(director().zombifyNextSpawner);
  EXPECT_FALSE(director().gameOver) << "one human alone is no result";
  EXPECT_GT(director().currentRoundTime, 0);
  const int bob = enter("bob");
  runFor(1);
  EXPECT_EQ(director().SideOnResume(), "Zombies");
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_FALSE(director().zombifyNextSpawner) << "client " << client << ": only one joiner turns";
  }
}

TEST_F(Modes, ALoneHumanWhoTurnsGivesTheZombiesTheMatchWhenTheirWaitRunsOut) {
  enter("ann", {.gameMode = "Zombies"});
  shortenClock(0.05f, 5);
  director().zombieLastTime = 0.05f;
  director().JoinTeam("Humans");
  runFor(5);
  ASSERT_TRUE(director().zombifyNextSpawner) << "alone, the human waits for somebody to infect";
  director().JoinTeam("Zombies");  // as when a zombie of the room takes him
  runUntil([] { return director().roundEnded; }, 10);
  // Without the lobby's game data the zombie has no body; the clock and the result do not need one.
  std::erase_if(
      errors_, [](const std::string& line) { return line.ends_with("No spawn point or body for Zombies in Zombies"); });
  EXPECT_TRUE(resultShows(true));
  EXPECT_EQ(linesWith("Zombies won the match"), 1);
}

TEST_F(Modes, AtAHuntsTimeUpEveryClientShowsThePropsWinningWhileOneHides) {
  const int ann = enter("ann", {.gameMode = "PropHunt"});
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    shortenClock(0.05f, 0);
  }
  runUntil([&] { return director().roundEnded; });
  runFor(1);
  // Without the lobby's game data the props have no body; the sides and the result do not need one.
  std::erase_if(errors_,
                [](const std::string& line) { return line.ends_with("No spawn point or body for Props in PropHunt"); });
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(director().roundEnded) << "client " << client;
    EXPECT_TRUE(resultShows(localTeam() == "Props")) << "client " << client << " on " << localTeam();
    EXPECT_EQ(linesWith("The props won the match"), 1) << "client " << client;
  }
}

}  // namespace
}  // namespace kelvard
