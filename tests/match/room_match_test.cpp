/*
 * Plays matches between several clients in one simulated room and checks what each of them sees.
 * One client is current at a time, and director(), network(), preferences(), bodyOf() and
 * linesWith() all speak for it, so a test calls as() before it acts or looks. enter() makes the
 * newcomer current, and runFor() moves all clients on together, which carries a change from one to
 * the others. Most tests follow the same course: enter, choose a side, wait, act as one client,
 * wait again, then compare the clients in a loop.
 */
#include <algorithm>
#include <utility>

#include "ai/shops/buy_stations.h"
#include "match/chat/multiplayer_chat.h"
#include "match/feed/who_killed_who.h"
#include "match/gates/mode_gates.h"
#include "match/interface/ingame_interface.h"
#include "match/match_party.h"
#include "match/scoreboard/boards.h"
#include "platform/physics/colliders.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"

namespace kelvard {
namespace {

class Match : public MatchParty {
 protected:
  /// ann, the room's master, and bob on their feet in a deathmatch to five kills, their spawn protection worn off.
  std::pair<int, int> twoInADeathmatch() {
    // Only the first client's set-up shapes the room, because the others join it by name. Bob
    // therefore needs none.
    const int ann = enter("ann", {.gameMode = "DM", .maxKills = 5});
    const int bob = enter("bob");
    for (const int client : {ann, bob}) {
      as(client);
      director().ContinueAsHuman();
    }
    runFor(11);
    // Bob is still current here, so a caller has to choose its client before it shoots.
    return {ann, bob};
  }
};

/// What a shot does on the shooter's client: a damage request against the victim's copy.
void shoot(const std::string& victim, float damage) {
  // Looks on the current client, so the shooter must be current. A failed ASSERT leaves this
  // helper and not the test that called it.
  Ref<SceneObject> body = MatchParty::bodyOf(victim);
  ASSERT_TRUE(body) << victim << " has no body here";
  body->get<PlayerDamage>()->TotalDamage(damage);
}

// at() throws when the current client has no row for that nick, so the player must already be on
// its roster.
const PlayerData& row(const std::string& nick) { return MatchParty::director().playerData.at(nick); }

// Wants the panel open with exactly one of its two pictures on. A false argument asks for the lost
// picture, and does not mean that no result shows.
bool resultShows(bool won) {
  Ref<InGameWinScreen> panel = InGameWinScreen::instance;
  return panel && panel->ActiveInHierarchy() && panel->wonScreen->activeSelf() == won &&
         panel->lostScreen->activeSelf() == !won;
}

TEST_F(Match, TwoPlayersMeetKillAndSeeTheSameResultThenPlayAgain) {
  const int ann = enter("ann", {.gameMode = "DM", .maxKills = 2});
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(IngameInterface::instance->curScreen, IngameInterface::Scoreboard);
    director().ContinueAsHuman();
  }
  runFor(11);  // spawn protection runs out
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(bodyOf("ann") && bodyOf("bob")) << "client " << client << " sees both bodies";
  }

  as(ann);
  // A body has 100 health, so the first hit leaves 40 and the second kills. Two hits must still
  // give one kill, one death and one line in the feed.
  shoot("bob", 60);
  shoot("bob", 60);
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(linesWith("ann killed bob"), 1) << "client " << client;
    EXPECT_EQ(row("ann").kills(), 1);
    EXPECT_EQ(row("bob").deaths(), 1);
    EXPECT_EQ(row("ann").scorePlayerSlot->Kills->text(), "1");
  }
  as(bob);
  EXPECT_FALSE(director().Player) << "the dead body is gone";
  runUntil([] { return static_cast<bool>(director().Player); }, 7);  // the ragdoll's countdown brings it back
  // The new body has a spawn protection of its own, which has to run out before the next shot.
  runFor(11);

  as(ann);
  // Kills with one hit. It is ann's second kill, which reaches the room's limit of 2 and ends the
  // match.
  shoot("bob", 150);
  runFor(1.5);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(director().gameOver);
    EXPECT_EQ(director().leadingPlayer, "ann");
    EXPECT_TRUE(resultShows(client == ann)) << "client " << client;
  }

  // Waits for the start of the next match: the result is gone and the start delay is running. The
  // instance is tested first because director() dereferences it.
  runUntil(
      [] { return static_cast<bool>(RoomMultiplayerMenu::instance) && !director().gameOver && director().delayAction; },
      8);
  for (const int client : {ann, bob}) {
    as(client);
    // The delay ends on each client in its own time, so it is awaited for each before the fresh
    // kills and team are read.
    runUntil([] { return static_cast<bool>(RoomMultiplayerMenu::instance) && !director().delayAction; });
    EXPECT_EQ(network().playerProperties().getInt("Kills"), 0);
    EXPECT_EQ(network().playerProperties().getString("TeamName"), "Spectators");
    // Each client has its own store, so the winner and the loser each hold a single count, under
    // different keys.
    EXPECT_EQ(preferences().getInt(client == ann ? "OldGamesWon" : "OldGamesLost"), 1) << "one result a match";
  }
}

TEST_F(Match, APlayerKilledByTheRoomsEnemiesIsNamedInEveryFeed) {
  const auto [ann, bob] = twoInADeathmatch();
  as(ann);
  // The damage is dealt on the victim's own client and names no player as its source. The feed
  // line then has to reach bob as well.
  bodyOf("ann")->get<PlayerDamage>()->ICEDoDamage(500);
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(linesWith("ann WAS KILLED BY AN ENEMY!"), 1) << "client " << client;
  }
}

TEST_F(Match, ALateJoinerSeesTheBodiesAndTheScoresSoFar) {
  const auto [ann, bob] = twoInADeathmatch();
  as(ann);
  shoot("bob", 500);
  // Bob's death and return both happen before cy enters, so cy can know of them only from what the
  // room passes on to a newcomer.
  runFor(7);  // bob is back

  const int cy = enter("cy");
  EXPECT_TRUE(bodyOf("ann") && bodyOf("bob"));
  // cy saw neither the shot nor its feed line, so these numbers must come from the state of the
  // room.
  EXPECT_EQ(row("ann").kills(), 1);
  EXPECT_EQ(row("bob").deaths(), 1);
  EXPECT_FALSE(director().gameOver);
  director().ContinueAsHuman();
  runFor(1);
  for (const int client : {ann, bob, cy}) {
    as(client);
    EXPECT_TRUE(bodyOf("cy")) << "client " << client;
    EXPECT_EQ(linesWith("cy joined the match"), 1) << "client " << client;
  }
}

TEST_F(Match, WhenTheMasterLeavesTheMatchGoesOnAndTheNextOneStarts) {
  // One kill ends this match, so a single shot after ann has gone is enough to show that the rest
  // still works.
  const int ann = enter("ann", {.gameMode = "DM", .maxKills = 1});
  const int bob = enter("bob");
  const int cy = enter("cy");
  for (const int client : {ann, bob, cy}) {
    as(client);
    director().ContinueAsHuman();
  }
  runFor(11);
  as(ann);
  // Leaves as ann, the current client. The loops after this go through bob and cy alone, since ann
  // is no longer in the room.
  network().leaveRoom();
  runFor(1);
  for (const int client : {bob, cy}) {
    as(client);
    EXPECT_FALSE(bodyOf("ann")) << "client " << client;
    EXPECT_EQ(linesWith("ann left"), 1) << "client " << client;
    EXPECT_FALSE(director().playerData.contains("ann"));
  }
  as(bob);
  // Bob entered second and takes over as master. The result and the next start then have to come
  // without ann.
  EXPECT_TRUE(network().isMasterClient());
  shoot("cy", 500);
  runFor(1.5);
  as(cy);
  EXPECT_TRUE(resultShows(false));
  // Waits in two steps, first for the delay of the new match to begin and then for it to end.
  // Waiting for the end alone could succeed at once, in the old match.
  runUntil([] { return static_cast<bool>(RoomMultiplayerMenu::instance) && director().delayAction; }, 8);
  runUntil([] { return static_cast<bool>(RoomMultiplayerMenu::instance) && !director().delayAction; });
  director().ContinueAsHuman();
  runFor(1);
  as(bob);
  // cy alone has chosen to play again, and bob must see that body on his own client.
  EXPECT_TRUE(bodyOf("cy")) << "the next match is played together";
}

TEST_F(Match, TeamMatesCannotHurtEachOtherAndSimultaneousKillsAllCount) {
  const int ann = enter("ann", {.gameMode = "TDM", .maxKills = 5});
  const int bob = enter("bob");
  const int cy = enter("cy");
  const int dee = enter("dee");
  for (const int client : {ann, bob}) {
    as(client);
    director().ContinueAsHuman();
  }
  // Four clients make two full sides, ann and bob against cy and dee, so that there are both
  // team-mates and opponents to shoot at.
  for (const int client : {cy, dee}) {
    as(client);
    director().ContinueAsZombie();
  }
  runFor(11);
  as(ann);
  // 500 is five times a body's health, so a value that stays at 100 means the request had no
  // effect at all.
  shoot("bob", 500);
  runFor(0.5);
  EXPECT_EQ(bodyOf("bob")->get<PlayerDamage>()->currentHp, 100) << "a team-mate's request is dropped";

  // Both of one side kill in the same frame.
  as(ann);
  shoot("cy", 500);
  as(bob);
  shoot("dee", 500);
  runFor(1);
  // Looks at one client of each side. cy is one of the victims and must count both kills too.
  for (const int client : {ann, cy}) {
    as(client);
    EXPECT_EQ(director().team1Score, 2) << "client " << client;
    EXPECT_EQ(director().team2Score, 0);
  }
}

TEST_F(Match, ADrawnTeamMatchShowsBothSidesTheWonPictureButCountsNoWin) {
  const int ann = enter("ann", {.gameMode = "TDM"});
  const int bob = enter("bob");
  as(ann);
  director().ContinueAsHuman();
  as(bob);
  director().ContinueAsZombie();
  runFor(1);
  // Calls the result directly instead of playing up to the limit. Nobody has scored, so the sides
  // are level.
  director().view().call("NewGameOver", RemoteCallTarget::All, true);
  runFor(1.5);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(resultShows(true)) << "client " << client;
    // Picture and record differ on a draw: both clients see the won picture, yet both store a lost
    // game.
    EXPECT_EQ(preferences().getInt("OldGamesLost"), 1) << "client " << client;
    EXPECT_EQ(preferences().getInt("OldGamesWon"), 0) << "client " << client;
    // Once the result stands, nothing goes back to playing, and the scoreboard key shows the result again.
    IngameInterface::instance->SetScreen(IngameInterface::Playing);
    EXPECT_TRUE(resultShows(true));
    IngameInterface::instance->SetScreen(IngameInterface::Scoreboard);
    EXPECT_FALSE(IngameInterface::instance->Scores->activeSelf());
    EXPECT_TRUE(resultShows(true));
  }
}

TEST_F(Match, ABoardOrTheResultClearsTheDisplayAndOnASideTheBoardReadsAsAScoreboard) {
  const int ann = enter("ann", {.gameMode = "TDM"});
  const int bob = enter("bob");
  as(bob);
  director().ContinueAsZombie();
  as(ann);
  // These are ann's screens, and ann stays current to the end, so network() and linesWith() speak
  // of the same client.
  IngameInterface& screens = *IngameInterface::instance.get();
  screens.SetScreen(IngameInterface::Scoreboard);
  // Ann has no side yet, so the board is still a choice and offers both join buttons.
  EXPECT_EQ(screens.teamBoardTitle->text(), "Choose your side");
  EXPECT_TRUE(screens.TeamAJoin->activeSelf() && screens.TeamBJoin->activeSelf());
  director().ContinueAsHuman();
  runFor(1);
  // Reads the opacity of the first entry, which stands for the whole group that goes under the
  // screens.
  const auto controlsShown = [&] { return screens.hiddenUnderScreens.front()->alpha > 0; };
  EXPECT_TRUE(controlsShown());
  screens.SetScreen(IngameInterface::Scoreboard);
  EXPECT_FALSE(controlsShown()) << "the touch controls go under the board";
  EXPECT_EQ(screens.teamBoardTitle->text(), "Scoreboard");
  // Taken from the player's own team name, so the two checks below hold for either side. On team
  // one, A's join button is off and B's is on.
  const bool onOne = director().isTeamOne(network().playerProperties().getString("TeamName"));
  EXPECT_NE(screens.TeamAJoin->activeSelf(), onOne) << "only the other side keeps its join button";
  EXPECT_EQ(screens.TeamBJoin->activeSelf(), onOne);
  screens.SetScreen(IngameInterface::Playing);
  EXPECT_TRUE(controlsShown());
  // Shows that the feed has lines to hide. Without this the 0 at the end would prove nothing.
  EXPECT_GT(linesWith("joined"), 0);
  director().view().call("NewGameOver", RemoteCallTarget::All, true);
  runFor(1.5);
  EXPECT_TRUE(resultShows(true));
  EXPECT_FALSE(controlsShown());
  EXPECT_EQ(linesWith("joined"), 0) << "the kill feed goes under the result";
}

TEST_F(Match, TheGunGameLadderEndsWithTheWinnerThatItNames) {
  const int ann = enter("ann", {.gameMode = "GunGame"});
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    // Shortens the ladder to two weapons, so that one kill reaches the last step. It is set on
    // both clients before they spawn.
    director().gunGameWeapons = {2, 3};
    director().ContinueAsHuman();
  }
  // One second is enough here, whereas the deathmatch tests wait 11 for the spawn protection to
  // wear off.
  runFor(1);
  as(ann);
  shoot("bob", 500);
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(director().gameOver) << "the last step ends the match";
    EXPECT_TRUE(resultShows(client == ann)) << "client " << client;
  }
}

TEST_F(Match, TheMasterSendsRequestersToTheSmallerSideFirstToTeamOne) {
  const int ann = enter("ann", {.gameMode = "TDM"});
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    director().RequestSpawnPlayer();
    // The first request must be settled before the second is made. Ann finds the sides at 0 to 0
    // and gets team one; bob finds 1 to 0 and gets team two.
    runFor(1);
  }
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(director()._team1Count, 1) << "client " << client;
    EXPECT_EQ(director()._team2Count, 1) << "client " << client;
  }
  as(ann);
  EXPECT_EQ(network().playerProperties().getString("TeamName"), "ORVA");
  as(bob);
  EXPECT_EQ(network().playerProperties().getString("TeamName"), "Mercenary");
  // The request must also give bob a body and not just a team name.
  EXPECT_TRUE(director().Player);
}

TEST_F(Match, ChatLinesReachEveryoneOnceAndTypedTagsStayText) {
  const int ann = enter("ann");
  const int bob = enter("bob");
  as(ann);
  director().ContinueAsHuman();
  runFor(0.5);
  // Taken while ann is current, so the line goes out under her nick, with the mark of the room's
  // master.
  Ref<MultiplayerChat> chat = MultiplayerChat::SP;
  chat->chatInputField->setText("hello <color=red>all</color>");
  chat->SendChat(RemoteCallTarget::All);
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    // Exactly one line on ann's client too: the sender must not see both her own line and an echo
    // of it. The tags are part of the text that is looked for.
    EXPECT_EQ(linesWith("'ann' (master):  hello <color=red>all</color>"), 1) << "client " << client;
  }
}

TEST_F(Match, ASecondPlayerWithTheSameNickGetsAnotherOne) {
  enter("ann");
  enter("ann");
  runFor(1);
  // The second client is still current after enter(), so this is the newcomer's nick. The test
  // leaves open what follows the bracket.
  EXPECT_NE(network().localPlayer().nickName(), "ann");
  EXPECT_TRUE(network().localPlayer().nickName().starts_with("ann("));
}

TEST_F(Match, APlayerWhoLeavesTheBattleIsWarnedWithACountdownAndDiesOutThere) {
  const int ann = enter("ann");
  const int bob = enter("bob");
  // Bob spawns first, so that ann is current for the steps that follow.
  as(bob);
  director().ContinueAsHuman();
  as(ann);
  director().ContinueAsHuman();
  runFor(11);
  Ref<SceneObject> body = director().Player;
  // Puts the body outside the battle's perimeter in one step, half a metre higher than it stood.
  body->setPosition(Vec3(75, body->position().y + 0.5f, 0));
  runFor(1.2);
  Ref<IngameFeedback> notice = IngameFeedback::instance;
  EXPECT_TRUE(notice->IsOpened);
  EXPECT_EQ(notice->text->text(), "OUT OF BATTLE PERIMETER. GO BACK OR YOU WILL DIE.");
  EXPECT_EQ(notice->count->text(), "8");
  // The count read 8 after 1.2 seconds, so 9.5 more outlast it. The death must then count for ann
  // and show in bob's feed.
  runFor(9.5);
  EXPECT_EQ(row("ann").deaths(), 1);
  as(bob);
  EXPECT_EQ(linesWith("ann fell down"), 1);
}

TEST_F(Match, InATeamMatchABodyPassesOnlyItsOwnSidesSpawnBarrier) {
  enter("ann", {.gameMode = "TDM"});
  // One barrier for each side, made before ann spawns, so that the new body can find them.
  for (const char* side : {"ORVA", "Mercenary"}) {
    Ref<SceneObject> barrier = createObject(std::string("Barrier ") + side);
    barrier->add<BoxCollider>();
    barrier->add<SpawnProtection>([&](SpawnProtection& protection) { protection.Team = side; });
  }
  director().ContinueAsHuman();
  runFor(0.5);
  // Any barriers of the map's own count as well as the two made here: the body passes every one of its side's, and no
  // other.
  const Ref<PlayerNetworkController> body = director().Player->get<PlayerNetworkController>();
  // Counts just the barriers that have a collider, since one without could not appear in the
  // body's list.
  const auto own = std::ranges::count_if(findAll<SpawnProtection>(), [](const Ref<SpawnProtection>& barrier) {
    return barrier->Team == "ORVA" && barrier->get<Collider>();
  });
  ASSERT_GE(own, 1);
  // An equal count together with the loop below, which finds no foreign barrier, means that none
  // of the side's own is left out. std::ssize gives a signed size to match the signed count.
  ASSERT_EQ(std::ssize(body->ProtectionColliders), own);
  for (const Ref<Collider>& wall : body->ProtectionColliders)
    EXPECT_EQ(wall->get<SpawnProtection>()->Team, "ORVA") << wall->object().name() << " is another side's";
}

TEST_F(Match, NegativeDamageHealsNobody) {
  const int ann = enter("ann");
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    director().ContinueAsHuman();
  }
  runFor(11);
  as(ann);
  Ref<SceneObject> target = bodyOf("bob");
  // Takes 30 first, because at full health a cap could hide the healing. The value must stay at 70
  // after the negative request.
  target->get<PlayerDamage>()->TotalDamage(30);
  target->get<PlayerDamage>()->TotalDamage(-500);
  runFor(0.5);
  // Reads the health on the victim's own client and not on the shooter's copy.
  as(bob);
  EXPECT_EQ(bodyOf("bob")->get<PlayerDamage>()->currentHp, 70);
}

TEST_F(Match, HealthBoughtAtAStationHealsEveryCopyOfTheBody) {
  const RoomSetUp waves{.gameMode = "WaveZombies"};
  const int ann = enter("ann", waves);
  const int bob = enter("bob", waves);
  for (const int client : {ann, bob}) {
    as(client);
    director().ContinueAsHuman();
  }
  runFor(11);  // past the spawn protection
  as(ann);
  // Leaves 40 of 100, and the check on bob's client makes sure that his copy is hurt before the
  // purchase.
  bodyOf("ann")->get<PlayerDamage>()->TotalDamage(60);
  runFor(0.5);
  as(bob);
  ASSERT_EQ(bodyOf("ann")->get<PlayerDamage>()->currentHp, 40) << "bob's copy took the hit";
  as(ann);
  ASSERT_TRUE(MultiplayerBuyAmmoAndHp::Instance()) << "the town's supply crate stands in a wave room";
  // Gives ann the points to pay with. They are set on her client, where the purchase is made.
  IngameInterface::instance->setUpgradePoints(500);
  MultiplayerBuyAmmoAndHp::Instance()->BuyHp();
  runFor(0.5);
  // The purchase was ann's, but the check is on bob's copy of her body, which must follow to 100
  // as well.
  as(bob);
  EXPECT_EQ(bodyOf("ann")->get<PlayerDamage>()->currentHp, 100);
}

TEST_F(Match, AResultOlderThanFiveSecondsIsIgnored) {
  const int ann = enter("ann", {.gameMode = "GunGame"});
  as(ann);
  // Sends the result with a time six seconds in the past, one beyond the limit. The winner it
  // names is ann, who is in the room, so its age is the reason to ignore it.
  director().view().call("GameOverGunGameRPC", RemoteCallTarget::All, network().time() - 6,
                         network().localPlayer().userId());
  EXPECT_FALSE(director().gameOver);
}

}  // namespace
}  // namespace kelvard
