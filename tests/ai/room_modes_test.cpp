/*
 * Drives one or two clients through a match and checks what each of them ends up with. Calls such
 * as director() and network() answer for the client last chosen with as(), so a test switches
 * client before it acts or checks. Between acting and checking it lets runFor() or runUntil() pass
 * time, so that remote calls and timers can take effect. tellOfClear() repeats the announcement of
 * a clear, and countdownSeconds() reads the result off the interface as a player would.
 */
#include "ai/offline/random_texture.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "ai/room_waves/call_names.h"
#include "ai/room_waves/multiplayer_wave_manager.h"
#include "ai/zones/zone_root.h"
#include "match/director/call_names.h"
#include "match/match_party.h"
#include "platform/net/network_view.h"
#include "platform/ui/text.h"

// The co-operative modes across clients: the zones' course whatever order the word of a clear arrives in, the waves
// once they have run out, and what a peer's out-of-range values do.

namespace kelvard {
namespace {

using RoomModes = MatchParty;

// Sent by whichever client is current. The target is All, so one call is one more report for both
// sides of a match, the sender included.
void tellOfClear() { MatchParty::director().view().call(calls::NewGameOver, RemoteCallTarget::All, true); }

/// The seconds that the countdown to the next zone shows, or -1 without one.
int countdownSeconds() {
  const Ref<Text> text = MatchParty::director().nextZoneStartsInText;
  // A hidden text counts as no countdown, even if it still holds the number of an earlier one.
  if (!text || !text->object().isActive()) return -1;
  const std::string& line = text->text();
  const size_t digit = line.find_first_of("0123456789");
  // The number may stand anywhere in the line: in "starts in 12 s" the first digit is at 10, and
  // stoi reads 12 and stops at the space. A line without digits gives -1 before stoi could throw.
  return digit == std::string::npos ? -1 : std::stoi(line.substr(digit));
}

// Zones are counted from 0 in the order of the children, so five children make 4 the last zone.
int lastZone() { return TopInHierarchy::instance->object().childCount() - 1; }

TEST_F(RoomModes, AZoneClearToldOfManyTimesRunsOneCountdownAndOneAutoKillOnEachClient) {
  const int ann = enter("ann", {.gameMode = "ClearArea"});
  const int bob = enter("bob");
  for (const int client : {ann, bob}) {
    as(client);
    // Set on both clients, because each runs a countdown and an auto-kill of its own.
    director().autoKillTime = 6;
    director().JoinTeam(director().team_1.teamName);
  }
  runFor(11);  // past the spawn protection
  as(ann);
  ASSERT_LT(director().aiToKill, 999) << "the first zone has started";
  // Reaching the quota by decree clears the zone without a fight. The quota is read first, so the
  // zone must have started by now.
  director().SetKills(director().aiToKill);
  runFor(2);
  // Late word of the same clear, from either side, after both have acted on the first.
  as(bob);
  tellOfClear();
  tellOfClear();
  as(ann);
  tellOfClear();
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(director().goToNextZone) << "client " << client;
    EXPECT_EQ(director().currentZone, 2) << "client " << client << " moved on by one zone only";
    // Three seconds have passed since the clear, so about 6 - 3 = 3 should be left, with one
    // second of slack either way. A countdown begun again by the late calls would have run for one
    // second and show about 5.
    EXPECT_LE(countdownSeconds(), 4) << "client " << client << " started the countdown again";
    EXPECT_GE(countdownSeconds(), 2) << "client " << client;
  }
  // Brings the time since the clear to 7 seconds, one more than autoKillTime.
  runFor(4);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_FALSE(director().Player) << "client " << client << " lingered and was cut down when the time ran out";
    // A second auto-kill left over from a repeated report would show here as 2 deaths.
    EXPECT_EQ(network().playerProperties().getInt("Deaths"), 1) << "client " << client << " died once";
  }
}

TEST_F(RoomModes, TheLastZonesClearWinsTheMapOnceAndRepeatsOfItChangeNothing) {
  const int ann = enter("ann", {.gameMode = "ClearArea"});
  const int bob = enter("bob");
  as(ann);
  runUntil([] { return director().aiToKill < 999; });
  director().SetCurrentZone(lastZone());
  // Jumps over the zones between, so that the next clear is that of the last zone. The quota used
  // below is read after this start.
  director().StartZone(lastZone());
  runFor(1);
  director().SetKills(director().aiToKill);
  // Three rounds with both clients telling make six repeats, spread over 0.9 seconds so that they
  // arrive at different stages of the win.
  for (int repeat = 0; repeat < 3; ++repeat) {
    runFor(0.3);
    for (const int client : {ann, bob}) {
      as(client);
      tellOfClear();
    }
    as(ann);
  }
  runFor(1);
  for (const int client : {ann, bob}) {
    as(client);
    EXPECT_TRUE(director().gameOver) << "client " << client;
    EXPECT_FALSE(director().goToNextZone) << "client " << client << " took a repeat for the clear of zone 1";
    EXPECT_EQ(linesWith("Area clear!"), 0) << "client " << client;
    // Counting the lines catches a result announced twice, which the gameOver flag alone would not
    // show.
    EXPECT_EQ(linesWith("The squad won the match"), 1) << "client " << client;
  }
}

TEST_F(RoomModes, WithNoWaveLeftTheMastersStepDoesNothing) {
  const int ann = enter("ann", {.gameMode = "WaveZombies"});
  director().JoinTeam(director().team_1.teamName);
  Ref<MultiplayerWaveManager> waves = MultiplayerWaveManager::instance;
  ASSERT_TRUE(waves);
  waves->timeBetweenWaves = 1;
  // Emptied before time runs on, so the step meets an empty list. With one second between waves,
  // the 5 seconds below leave room for several attempts.
  waves->zombieWaves.clear();
  runFor(5);
  as(ann);
  EXPECT_TRUE(aliveRoomEnemies().empty());
  EXPECT_EQ(waves->aiSpawned, 0);
  EXPECT_FALSE(director().gameOver) << "running out of waves is no result by itself";
}

TEST_F(RoomModes, OutOfRangeIndexesAndNamesFromThePeersChangeNothing) {
  const int ann = enter("ann", {.gameMode = "ClearArea"});
  const int bob = enter("bob");
  as(ann);
  runUntil([] { return director().aiToKill < 999; });
  const Ref<SceneObject> enemy = spawnRoomEnemy("ai/Enemies/Raider", Vec3(0, 0, -10));
  ASSERT_TRUE(enemy);
  const int id = enemy->get<NetworkView>()->viewId;
  runFor(1);
  as(bob);
  // The view id is what the clients share: it leads from the enemy spawned on Ann's side to Bob's
  // copy of it, and the checks are made on that copy.
  const Ref<MultiplayerAi> seen = NetworkView::find(id)->get<MultiplayerAi>();
  ASSERT_TRUE(seen);
  const int skin = seen->get<randomTexture>()->activeTexture;
  // Bob's values before the calls, read after a second in which the spawn could settle. The checks
  // at the end compare with these.
  const int zone = director().currentZone, quota = director().aiToKill;
  as(ann);
  NetworkView& enemyView = *enemy->get<NetworkView>();
  NetworkView& match = director().view();
  using enum RemoteCallTarget;
  // Ann sends values on both sides of the valid range, such as 99 and -4, because a check of one
  // bound would let the other through.
  enemyView.call(calls::SetAggroSound, All, 99);
  enemyView.call(calls::SetAttackSound, All, -4);
  enemyView.call(calls::ApplyNewTexture, All, 1000);
  enemyView.call(calls::PlaySound, All, std::string("../../secret"));
  match.call(calls::StartZone, All, 99);
  match.call(calls::SetCurrentZone, All, -2);
  match.call(calls::SetCurrentZone, All, 99);
  match.call(calls::SetKills, All, -7);
  match.call(calls::SetCurrentWave, All, 0, 1000.0);
  match.call(calls::SetAiRemaining, All, -3);
  runFor(1);
  as(bob);
  EXPECT_TRUE(seen->aggroSound) << "an unknown sound index still picks one of the enemy's own";
  EXPECT_TRUE(seen->attackSound);
  EXPECT_EQ(seen->get<randomTexture>()->activeTexture, skin);
  EXPECT_EQ(director().currentZone, zone);
  EXPECT_EQ(director().aiToKill, quota);
  // No earlier value was kept for the kills and the wave counters, so these checks ask just that
  // no negative number got in.
  EXPECT_GE(director().kills, 0);
  EXPECT_GE(MultiplayerWaveManager::instance->currentWave, 0);
  EXPECT_GE(MultiplayerWaveManager::instance->aiRemaining, 0);
}

}  // namespace
}  // namespace kelvard
