/*
 * Plays rooms with several clients in one process and checks that they agree about the enemies in
 * them. as() chooses the client that network(), director() and enemyOf then speak for, so the same
 * question is asked of each client in turn. runFor and runUntil let time pass so that spawns, hits
 * and deaths reach the others. An enemy is followed by its view id, since every client has its own
 * copy of the object.
 */
#include <cmath>

#include "ai/offline/ai_configure.h"
#include "ai/offline/random_texture.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "match/match_party.h"
#include "platform/net/network_view.h"
#include "platform/physics/colliders.h"
#include "player/body/player_network_controller.h"

namespace kelvard {
namespace {

using RoomEnemies = MatchParty;

constexpr const char* kWalker = "ai/Enemies/Walker";  // 60 health
constexpr const char* kRaider = "ai/Enemies/Raider";  // a soldier

/// The enemy of that view on the current client.
Ref<MultiplayerAi> enemyOf(int viewId) {
  // An empty result means that this client has no such enemy, which the tests read as its being
  // gone.
  const Ref<NetworkView> view = NetworkView::find(viewId);
  return view ? view->get<MultiplayerAi>() : Ref<MultiplayerAi>();
}

/// A hit as the shooter's client sends it.
void hit(int viewId, double damage) {
  // The call goes out buffered, so a client that joins later receives the hit too. The enemy must
  // still exist on the current client, as the result of enemyOf is used unchecked.
  enemyOf(viewId)->view().call(calls::ApplyDamage, RemoteCallTarget::AllBuffered, damage, network().localPlayer());
}

int spawnAtSquare(const char* kind) {
  // The current client has to be the master. On failure the test is marked as failed and 0 is
  // returned in place of a view id.
  const Ref<SceneObject> enemy = spawnRoomEnemy(kind, Vec3(0, 0, -10));
  EXPECT_TRUE(enemy) << "the master makes " << kind;
  return enemy ? enemy->get<NetworkView>()->viewId : 0;
}

TEST_F(RoomEnemies, EveryClientAndALateJoinerKeepTheSameHealthAndEachHitCountsOnce) {
  const int ann = enter("ann");
  const int bob = enter("bob");
  as(ann);
  const int id = spawnAtSquare(kWalker);
  runFor(1);
  as(bob);
  ASSERT_TRUE(enemyOf(id)) << "bob sees the enemy";
  hit(id, 25);
  // 60 - 25 = 35, checked before any time passes, so the hit cannot have come back through the
  // network.
  EXPECT_EQ(enemyOf(id)->health, 35) << "the shooter's own copy takes the hit at once";
  hit(id, -50);  // a peer's hit that would heal does nothing
  runFor(1);
  const int carl = enter("carl");
  as(ann);
  // Taken on ann, the master; the other copies may differ by up to half a unit.
  const Vec3 there = enemyOf(id)->object().position();
  for (const int client : {ann, bob, carl}) {
    as(client);
    ASSERT_TRUE(enemyOf(id)) << "client " << client;
    EXPECT_EQ(enemyOf(id)->health, 35) << "client " << client;
    EXPECT_LT(distance(enemyOf(id)->object().position(), there), 0.5f) << "client " << client << " sees it there";
  }
  as(ann);
  // Kept now because the enemy is gone once it dies, while every client's corpse must show the
  // same skin.
  const int skin = enemyOf(id)->get<randomTexture>()->activeTexture;
  // Damage equal to what is left kills; the hit that follows it changes nothing.
  as(bob);
  hit(id, 35);
  hit(id, 35);
  runFor(1);
  for (const int client : {ann, bob, carl}) {
    as(client);
    EXPECT_FALSE(enemyOf(id)) << "client " << client << " saw the enemy go";
    ASSERT_EQ(findAll<Corpse>().size(), 1u) << "client " << client << " sees one body fall";
    EXPECT_EQ(findAll<Corpse>().front()->get<randomTexture>()->activeTexture, skin) << "client " << client;
  }
  as(ann);
  EXPECT_TRUE(aliveRoomEnemies().empty());
  runFor(16);
  for (const int client : {ann, bob, carl}) {
    as(client);
    EXPECT_TRUE(findAll<Corpse>().empty()) << "client " << client << " was rid of the body in time";
  }
}

TEST_F(RoomEnemies, ADriverWhoRunsAnEnemyOverKillsItOnEveryClientAndEarnsTheKill) {
  const int ann = enter("ann", {.gameMode = "DM"});
  const int bob = enter("bob");
  as(bob);
  director().ContinueAsHuman();
  as(ann);
  const int id = spawnAtSquare(kWalker);
  runFor(1);
  as(bob);
  // The function is given the object of a collider inside the enemy, as a car would strike it, and
  // has to find the enemy from there. Bob is not the master, so the kill must also reach ann.
  ASSERT_TRUE(runOverRoomEnemy(enemyOf(id)->inChildren<BoxCollider>()->object()));
  runFor(1);
  EXPECT_EQ(network().playerProperties().getInt("Kills"), 1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_FALSE(enemyOf(id)) << "client " << client;
    EXPECT_EQ(director().playerData.at("bob").kills(), 1) << "client " << client;
  }
}

TEST_F(RoomEnemies, OnlyTheMasterDecidesAnEnemysSoundsAndBursts) {
  const int ann = enter("ann");
  const int bob = enter("bob");
  as(ann);
  const int id = spawnAtSquare(kRaider);
  runFor(1);
  as(bob);
  // Copied before the call, so that it can show whether the sound was changed.
  const Asset<AudioClip> chosen = enemyOf(id)->aggroSound;
  enemyOf(id)->view().call(calls::SetAggroSound, RemoteCallTarget::All, 1);
  enemyOf(id)->view().call(calls::GGO, RemoteCallTarget::All);
  runFor(0.5);
  // ElementsAre asks for exactly these two errors in this order, so each refused call is logged
  // once and nothing else is.
  EXPECT_THAT(errors_, testing::ElementsAre(testing::HasSubstr("may not call SetAggroSound"),
                                            testing::HasSubstr("may not call GGO")));
  errors_.clear();
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_EQ(enemyOf(id)->aggroSound, chosen) << "client " << client << " kept the master's choice";
    EXPECT_FALSE(enemyOf(id)->isAttacking) << "client " << client << " fired no burst for bob";
  }
}

TEST_F(RoomEnemies, TheKillersClientCreditsTheTeamAndEndsTheMatchAtTheLimit) {
  const int ann = enter("ann", {.gameMode = "TDM", .maxKills = 2});
  const int bob = enter("bob");
  as(bob);
  director().JoinTeam(director().team_2.teamName);
  as(ann);
  const int first = spawnAtSquare(kWalker), second = spawnAtSquare(kWalker);
  runFor(1);
  as(bob);
  // 100 is more than the walker's 60 health, so one hit kills.
  hit(first, 100);
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    // Both clients see the enemy die, yet the score must be 1; if each of them credited the team
    // it would be 2.
    EXPECT_EQ(network().roomProperties().getInt("Team2Score"), 1) << "client " << client;
    EXPECT_EQ(network().roomProperties().getInt("Team1Score"), 0) << "client " << client;
    EXPECT_FALSE(director().gameOver);
  }
  as(bob);
  hit(second, 100);
  runFor(2);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(director().gameOver) << "client " << client << " saw the limit reached";
  }
}

TEST_F(RoomEnemies, ANewMasterTakesTheEnemiesOverAndDropsOnesNeverPlaced) {
  const int ann = enter("ann");
  const int bob = enter("bob");
  as(ann);
  const int placed = spawnAtSquare(kWalker);
  // The last argument makes an enemy that is kept hidden, standing for one whose entry was still
  // to come when the master vanished.
  const Ref<SceneObject> hidden = spawnRoomEnemy(kWalker, {}, {}, true);
  // The id is kept as a number because the object goes away with ann's client.
  const int hiddenId = hidden->get<NetworkView>()->viewId;
  runFor(1);
  as(bob);
  ASSERT_TRUE(enemyOf(placed));
  EXPECT_FALSE(enemyOf(placed)->simulates());
  clients_.at(ann).reset();  // the master's game is gone without a word
  // Bob is the current client here. Ann sent no farewell, so the room has to notice her silence
  // first, which is why up to 30 seconds are allowed.
  runUntil([&] { return network().isMasterClient(); }, 30);
  runFor(1);
  ASSERT_TRUE(enemyOf(placed)) << "a room's enemy outlasts the master who made it";
  EXPECT_TRUE(enemyOf(placed)->simulates());
  EXPECT_FALSE(enemyOf(hiddenId)) << "one that never came in is dropped";
  EXPECT_EQ(aliveRoomEnemies().size(), 1u);
}

TEST_F(RoomEnemies, ASpawnThatStopsEarlyDoesNotHoldBackTheNext) {
  const int ann = enter("ann", {.gameMode = "YouVsZombie"});
  as(ann);
  // A copy, so that the pool can be put back after the spawn has failed on an empty one.
  const std::vector<Template> pool = director().zombieAiPool;
  director().zombieAiPool.clear();
  network().roomProperties().set("Zombies", 2);
  runFor(0.5);
  EXPECT_FALSE(director().isSpawing) << "the spawn that found no zombies let go";
  // Contains lets the message appear more than once, as the spawn may be tried again while the
  // pool is empty.
  EXPECT_THAT(errors_, testing::Contains(testing::HasSubstr("no zombies")));
  errors_.clear();
  director().zombieAiPool = pool;
  runUntil([] { return countAliveRoomEnemies(false) == 2; }, 30);
  // Reaching two is not enough; the further ten seconds show that the count does not climb past
  // it.
  runFor(10);
  EXPECT_EQ(countAliveRoomEnemies(false), 2) << "one player, two zombies each";
}

TEST_F(RoomEnemies, ATeamMatchsEnemiesComeInTogetherEachAtAPointOfItsOwn) {
  enter("ann", {.gameMode = "TDM"});
  network().roomProperties().set("Soldiers", 2);
  network().roomProperties().set("Zombies", 2);
  // Long enough for one wait between spawns but not for four in a row, so enemies that came in one
  // by one would be missing from the count.
  runFor(director().timeBetweenAiSpawns + 1);
  std::vector<Vec3> placed;
  for (const Ref<SceneObject>& enemy : aliveRoomEnemies()) {
    // Enemies that are made but still hidden are inactive and have no place to compare yet.
    if (enemy->activeSelf()) placed.push_back(enemy->position());
  }
  ASSERT_EQ(placed.size(), 4u) << "two soldiers and two zombies, all in after one wait";
  EXPECT_EQ(countAliveRoomEnemies(true), 2);
  for (size_t i = 0; i < placed.size(); ++i) {
    // Starting at i + 1 compares each pair once and no enemy with itself: four enemies give six
    // pairs.
    for (size_t j = i + 1; j < placed.size(); ++j)
      EXPECT_GT(distance(placed[i], placed[j]), 3) << "enemies " << i << " and " << j << " came in on one spot";
  }
}

TEST_F(RoomEnemies, ASoldierFiresAtAPlayerInFrontOfItOnEitherSideOfTheWorldsOrigin) {
  const int ann = enter("ann", {.gameMode = "DM"});
  const int bob = enter("bob");
  as(bob);
  director().ContinueAsHuman();
  struct Case {
    Vec3 soldier, player;
  };
  // The player stands ahead of the soldier each time; its position, seen as a direction from the origin, points behind
  // the soldier in the first case and ahead of it in the second.
  for (const Case& setting : {Case{{0, 0, -18}, {0, 0, -10}}, Case{{0, 0, -10}, {0, 0, -18}}}) {
    as(bob);
    director().Player->setPosition(setting.player);
    // Gives bob's new position time to reach ann, whose copy of his body becomes the target.
    runFor(1);
    as(ann);
    const Ref<SceneObject> body = bodyOf("bob");
    ASSERT_TRUE(body);
    const Ref<SceneObject> enemy =
        spawnRoomEnemy(kRaider, setting.soldier, lookRotation(normalize(setting.player - setting.soldier)));
    ASSERT_TRUE(enemy);
    const Ref<MultiplayerAi> soldier = enemy->get<MultiplayerAi>();
    // Target and state are set by hand, so the test depends on the firing and not on how the
    // soldier finds a player.
    soldier->objectToAttack = body;
    soldier->state = MultiplayerAi::AiStates::Attack;
    runUntil([&] { return soldier && soldier->isAttacking; }, 5);
    // Removes the soldier before the next case, so that it cannot fire at the player there.
    network().destroy(enemy);
    runFor(0.5);
  }
}

}  // namespace
}  // namespace kelvard
