/*
 * Plays lap races by handing gates to the cars and checks the referee's lap count, standings,
 * finish panel and prize. Most tests call OnWaypoint directly, which leaves out movement and
 * collisions; one moves a real collider through the gates. A passed gate changes the car's
 * counters, and the following frames let the referee turn them into text. The race settings come
 * from preferences, so they must be stored before the scene is built.
 */
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/track_selection.h"

namespace kelvard {
namespace {

constexpr const char* kLevel = R"(
components: {LevelSO: {uniqueLevelName: Meadow, sceneName: Drift_RaceTrack, cost: 0}}
)";

// Five gates in a row, a referee with five live rows, a finish panel and five cars; the cars of index 1.. are
// opponents.
constexpr const char* kRace = R"(
Track:
  components: {LevelManager: {}}
  children:
    G0: {position: [0, 0, 0]}
    G1: {position: [0, 0, 20]}
    G2: {position: [0, 0, 40]}
    G3: {position: [0, 0, 60]}
    G4: {position: [0, 0, 80]}
Referee:
  components:
    LapsManager:
      waypoints: [Track/G0, Track/G1, Track/G2, Track/G3, Track/G4]
      leaderBoardPositions: [Rows/R1, Rows/R2, Rows/R3, Rows/R4, Rows/R5]
      lapsText: Lap
      positionText: Pos
      finishMenu: Finish
      holderLeaderboard: Finish/Rows
      leaderboardPositionPrefab: Row
      playerPos2: Finish/Place
      bonusTxt: Finish/Bonus
      trophyImage: Finish/Trophy
Rows:
  children:
    R1: {components: {Text: {text: "1st"}}}
    R2: {components: {Text: {text: "2nd"}}}
    R3: {components: {Text: {text: "3rd"}}}
    R4: {components: {Text: {text: "4th"}}}
    R5: {components: {Text: {text: "5th"}}}
Lap: {components: {Text: {}}}
Pos: {components: {Text: {}}}
Finish:
  active: false
  children:
    Rows: {}
    Place: {components: {Text: {}}}
    Bonus: {components: {Text: {}}}
    Trophy: {components: {Image: {}}}
You: {components: {CarLaps: {}}}
Ann: {tag: OffroadSpawn, components: {CarLaps: {}}}
Bob: {tag: OffroadSpawn, components: {CarLaps: {}}}
Cid: {tag: OffroadSpawn, components: {CarLaps: {}}}
Dee: {tag: OffroadSpawn, components: {CarLaps: {}}}
)";

// The finish test reads a row by child index: 0 is the place, 1 holds the name label as its first
// child, 2 is the time and 3 the player's marker. Reordering these children breaks it.
constexpr const char* kRow = R"(
children:
  Place: {components: {Text: {}}}
  Name: {children: {Label: {components: {Text: {}}}}}
  Time: {components: {Text: {}}}
  Marker: {}
)";

struct Race {
  TestWorld world{{.registry = gameRegistry(),
                   .files = {{"templates/racing/levels/1_Meadow.yaml", kLevel}, {"templates/Row.yaml", kRow}}}};
  // The lap count, track index and map name are stored before the build, so the referee finds them
  // when it starts. Two frames then pass before a test reads any text.
  Race(int laps) {
    preferences().setInt("s_lapsCount", laps);
    preferences().setInt("currentLevel", 0);
    preferences().setString("s_mapName", "Meadow");
    world.build(kRace);
    world.runFrames(2);
  }
  CarLaps& car(std::string_view name) { return world.get<CarLaps>(name); }
  const Waypoint& gate(int i) { return world.get<Waypoint>("Track/G" + std::to_string(i)); }
  // Gates are delivered in the order given within one frame, and a single frame follows for the
  // referee to react. Race time therefore hardly moves during a call; tests that care about times
  // add runFor themselves.
  void pass(std::string_view name, std::initializer_list<int> gates) {
    for (int i : gates) car(name).OnWaypoint(gate(i));
    world.runFrames(1);
  }
  // Gate 0 comes last because crossing it after gate 4 is what completes a lap.
  void lap(std::string_view name) { pass(name, {1, 2, 3, 4, 0}); }
  std::string text(std::string_view path) { return world.get<Text>(path).text(); }
};

// A gate counts only when it directly follows the last one counted. With the count at 1, gates 4
// and 3 are both ignored, and 2, 3, 4 then bring the car to the last gate. Gate 0 closes the lap,
// so the readout moves from 1/3 to 2/3, and one more full lap gives 3/3 without finishing the
// race.
TEST(LapRace, OnlyGatesPassedInOrderCountAndTheLapReadoutStopsAtTheLast) {
  Race race(3);
  EXPECT_EQ(race.text("Lap"), "LAP 1/3");
  race.pass("You", {0, 1});
  EXPECT_EQ(race.car("You").currentLap, 0) << "crossing gate 0 at the start counts nothing";
  race.pass("You", {4, 3});
  EXPECT_EQ(race.car("You").currentWaypoint, 1) << "a cut or a backward gate gains nothing";
  race.pass("You", {2, 3, 4});
  EXPECT_TRUE(race.car("You").isLastWaypoint);
  race.pass("You", {0});
  EXPECT_EQ(race.text("Lap"), "LAP 2/3");
  race.lap("You");
  EXPECT_EQ(race.text("Lap"), "LAP 3/3");
  EXPECT_FALSE(race.world.object("Finish").activeSelf());
}

TEST(LapRace, AGateReachedBeforeTheOneAheadOfItCountsOnceThatOneIsPassed) {
  // A bend: gate 3 stands across the road beside gate 2, so a car on this path is inside gate 3 before it crosses
  // gate 2, and still inside it after.
  TestWorld world({.registry = gameRegistry()});
  world.build(R"(
G0: {position: [0, 0, -40]}
G1: {position: [0, 0, -20]}
G2: {position: [0, 0, 0]}
G3: {position: [10, 0, 10]}
G4: {position: [40, 0, 10]}
Referee: {components: {LapsManager: {waypoints: [G0, G1, G2, G3, G4]}}}
Car: {position: [10, 0, -14], components: {RigidBody: {isKinematic: true}, BoxCollider: {size: [1, 1, 1]}, CarLaps: {}}}
)");
  SceneObject& car = world.object("Car");
  // The car moves 0.4 a frame along x = 10, from z = -14 to z = -2, with a frame after each move
  // so that contacts are noticed. It touches gate 3 while gate 2 is still due. That early contact
  // must be picked up again once gate 2 counts, since the car does not enter gate 3 a second time.
  for (int step = 0; step <= 30; ++step) {
    car.setPosition({10, 0, -14 + 0.4f * static_cast<float>(step)});
    world.runFrames(1);
  }
  EXPECT_EQ(world.get<CarLaps>("Car").currentWaypoint, 3) << "the gate it was already in is missed";
}

TEST(LapRace, TheCarBehindOvertakesWhenItPassesTheNextGate) {
  Race race(3);
  EXPECT_EQ(race.text("Pos"), "POS 1/5");
  // One counted gate is enough to move Dee from the back of the grid to first. Gate 2 counts here
  // although Dee was never given gate 1. The player drops to second and is listed as "YOU".
  race.pass("Dee", {2});
  race.world.runFrames(5);
  EXPECT_EQ(race.text("Pos"), "POS 2/5");
  EXPECT_EQ(race.text("Rows/R1"), "1st Dee");
  EXPECT_EQ(race.text("Rows/R2"), "2nd YOU");
}

// Ann and Bob finish at about 10 s and the player at about 12 s, which makes the player third. The
// third prize is 300 XP, so the wallet goes from 40 to 340. Cid and Dee never finish, and their
// rows show "DNF" instead of a time.
TEST(LapRace, FinishingThirdOfFiveShowsPlacesTimesAndPaysTheThirdPrizeToWalletAndAccount) {
  Race race(1);
  preferences().setInt("Experience", 40);
  race.world.runFor(10);
  race.lap("Ann");
  race.lap("Bob");
  race.world.runFor(2);
  race.lap("You");
  EXPECT_TRUE(race.world.object("Finish").activeSelf());
  EXPECT_EQ(race.text("Finish/Place"), "3rd Place");
  EXPECT_EQ(race.text("Finish/Bonus"), "+300 XP");
  EXPECT_EQ(preferences().getInt("Experience"), 340);
  // The rows are checked after three more seconds, by which time all five must have been revealed.
  race.world.runFor(3);
  const std::vector<Ref<SceneObject>> rows = race.world.object("Finish/Rows").children();
  // This has to stop the test on a mismatch, because the loop below uses the row index to read a
  // table of five entries.
  ASSERT_EQ(rows.size(), 5);
  const char* expected[][2] = {{"1st", "Ann"}, {"2nd", "Bob"}, {"3rd", "You"}, {"4th", ""}, {"5th", ""}};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i]->activeSelf()) << "row " << i << " revealed";
    EXPECT_EQ(rows[i]->child(0).get<Text>()->text(), expected[i][0]);
    if (*expected[i][1]) {
      EXPECT_EQ(rows[i]->child(1).child(0).get<Text>()->text(), expected[i][1]);
    }
    EXPECT_EQ(rows[i]->child(2).get<Text>()->text() == "DNF", i >= 3) << "row " << i;
    EXPECT_EQ(rows[i]->child(3).activeSelf(), i == 2) << "the player's marker";
  }
  // Only minutes and seconds are compared, since the frames run between the waits add some
  // milliseconds.
  EXPECT_EQ(rows[2]->child(2).get<Text>()->text().substr(0, 6), "00:12:");
}

// The first part has three opponents finish ahead, so the bonus is 0, the trophy is transparent
// and the wallet stays at 40. In the second, index 7 lies beyond the single level file, and no
// level is chosen. The separate blocks end one world before the next begins.
TEST(LapRace, FourthPlaceWinsNothingAndAStaleTrackIndexPaysNoPrize) {
  {
    Race race(1);
    preferences().setInt("Experience", 40);
    for (const char* name : {"Ann", "Bob", "Cid", "You"}) race.lap(name);
    EXPECT_EQ(race.text("Finish/Bonus"), "+0 XP");
    EXPECT_EQ(race.world.get<Image>("Finish/Trophy").color, kClear);
    EXPECT_EQ(preferences().getInt("Experience"), 40);
  }
  {
    TestWorld world({.registry = gameRegistry(), .files = {{"templates/racing/levels/1_Meadow.yaml", kLevel}}});
    preferences().setInt("currentLevel", 7);
    world.build("Track: {components: {LevelManager: {}}}");
    EXPECT_FALSE(*LevelManager::level);
  }
}

TEST(LapRace, PlacesAndTimesAreWrittenAsTheFinishPanelShowsThem) {
  const std::pair<int, const char*> places[] = {{1, "1st"}, {2, "2nd"},   {3, "3rd"},
                                                {4, "4th"}, {11, "11th"}, {21, "21th"}};
  for (const auto& [n, text] : places) EXPECT_EQ(serialNum(n), text);
  // The time is written as minutes, seconds and milliseconds: 83.5 s is 1 min 23 s and 500 ms.
  // Both samples are exact as floats, so rounding cannot shift the last digits.
  EXPECT_EQ(raceTimeText(83.5f), "01:23:500");
  EXPECT_EQ(raceTimeText(5.25f), "00:05:250");
}

}  // namespace
}  // namespace kelvard
