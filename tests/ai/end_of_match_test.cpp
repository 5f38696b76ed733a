/*
 * Checks what the end of an offline match stores, unlocks and switches on or off. The first tests
 * call the list, chain and clock functions directly. The others build a small world, start
 * IeEndGame on its SinglePlayerGameManager and run a frame before they look at the preferences,
 * the scene objects and the manager's own state.
 */
#include <gtest/gtest.h>

#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/offline/unlocks.h"
#include "ai/zones/zone_root.h"
#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "match/connect/connect_menu.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/text.h"

namespace kelvard {
namespace {

TEST(UnlockLists, NamesMatchWholeBetweenSeparatorsAndEmptyPiecesMatchNothing) {
  struct Case {
    std::string_view list, name;
    bool has;
  };
  // "SpEmpire2;" guards against a match on the beginning of a name, and "Zombies;;Humans;" against
  // an empty name matching the gap between two separators.
  for (const Case& c :
       {Case{"SpFind Object;", "SpFind Object", true}, Case{";SpEmpire;", "SpEmpire", true},
        Case{"SpEmpire", "SpEmpire", true}, Case{"SpEmpire2;", "SpEmpire", false}, Case{"Zombies;;Humans;", "", false},
        Case{"", "Zombies", false}, Case{"Zombies;Humans;", "Humans", true}}) {
    EXPECT_EQ(unlocks::listHas(c.list, c.name), c.has) << c.list << " / " << c.name;
  }
}

TEST(UnlockChain, EachModeLeadsToTheNextAndTheWavesToNone) {
  EXPECT_EQ(unlocks::nextMode("SpFind Object"), "SpKill a number of zombies");
  EXPECT_EQ(unlocks::nextMode("SpKill a number of zombies"), "SpTime");
  EXPECT_EQ(unlocks::nextMode("SpTime"), "SpWave");
  EXPECT_EQ(unlocks::nextMode("SpWave"), "");
  EXPECT_EQ(unlocks::nextMode("SpClearArea"), "") << "the zone modes unlock nothing";
}

TEST(OfflineClock, ShowsMinutesAndSecondsAndRoundsHalvesToEven) {
  EXPECT_EQ(clockText(0), "00:00");
  EXPECT_EQ(clockText(125), "02:05");
  // 3661 seconds are one hour, one minute and one second; the hour is left out of the text.
  EXPECT_EQ(clockText(3600 + 61), "01:01") << "minutes wrap at the hour";
  EXPECT_EQ(nearestSecond(2.5), 2);
  EXPECT_EQ(nearestSecond(3.5), 4);
}

// An offline match against zombies in which only the first mode of the chain is unlocked, so that
// a win has exactly one mode to open.
class EndOfMatch : public testing::Test {
 protected:
  EndOfMatch() {
    // Message starts inactive, so finding it active later shows that the unlock was announced.
    world.build(R"(
GameData: {use: core/GameData}
Account: {use: core/Account}
MatchSettings: {use: core/MatchSettings}
Network:
  components:
    SinglePlayerGameManager: {unlockedMessage: Message}
    AiSpawner: {}
  children:
    Message: {active: false, components: {Text: {}}}
)");
    world.runFrames(1);
    ConnectMenu::instance->gameMode = "SpFind Object";
    ConnectMenu::instance->enemyType = "Zombies";
    preferences().setString("ZombiesUnlockedGameModes", "SpFind Object;");
  }

  void end(bool won) {
    SinglePlayerGameManager& driver = world.get<SinglePlayerGameManager>("Network");
    driver.start(driver.IeEndGame(won));
    world.runFrames(1);
  }

  SinglePlayerGameManager& driver() { return world.get<SinglePlayerGameManager>("Network"); }

  // Members are built before the constructor's body runs, so the world is ready there although it
  // is declared last.
  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(EndOfMatch, WinningTheLastMapOfAModeUnlocksTheNextOnceWithItsFirstMap) {
  end(true);
  EXPECT_EQ(preferences().getString("ZombiesUnlockedGameModes"), "SpFind Object;SpKill a number of zombies;");
  // The key joins the enemy type, the unlocked mode and "UnlockedMaps". Its value starts with a
  // separator, which listHas accepts, as the ";SpEmpire;" case above shows.
  EXPECT_EQ(preferences().getString("ZombiesSpKill a number of zombiesUnlockedMaps"), ";SpEmpire;");
  EXPECT_TRUE(world.object("Network/Message").activeSelf()) << "the unlock is announced";
  EXPECT_EQ(preferences().getInt("SpWin"), 1);
  // Ends the same match again: the lists must not grow by a second entry and the win count must
  // stay at 1.
  end(true);
  EXPECT_EQ(preferences().getString("ZombiesUnlockedGameModes"), "SpFind Object;SpKill a number of zombies;")
      << "a second end of the same match changes nothing";
  EXPECT_EQ(preferences().getInt("SpWin"), 1);
}

TEST_F(EndOfMatch, TheFirstResultStandsAndOnlyAWinKeepsABestTime) {
  end(false);
  EXPECT_TRUE(driver().gameOver);
  EXPECT_EQ(preferences().getInt("SpLose"), 1);
  EXPECT_FALSE(preferences().hasKey("SpFind Object best time")) << "a lost match sets no time to beat";
  // The match is already over, so this win must leave every stored value as the loss left it.
  end(true);
  EXPECT_EQ(preferences().getInt("SpWin"), 0) << "a win after the loss counts nothing";
  EXPECT_EQ(preferences().getString("ZombiesUnlockedGameModes"), "SpFind Object;") << "and unlocks nothing";
}

TEST(ZoneEndOfMatch, EachWinClearsItsZoneAndOpensTheNextUntilTheLastWinEndsTheMatch) {
  TestWorld world{{.registry = gameRegistry()}};
  // Each zone has scenery of its own, so the test can tell a change to the cleared zone from one
  // that spills into the next. The scene holds two zones, Start and 1.
  world.build(R"(
GameData: {use: core/GameData}
Account: {use: core/Account}
MatchSettings: {use: core/MatchSettings}
Network: {components: {SinglePlayerGameManager: {}, AiSpawner: {}}}
Zones:
  components: {TopInHierarchy: {}}
  children:
    Start:
      children:
        Barricade: {components: {DisableOnZoneCleared: {}}}
        Passage: {active: false, components: {EnableOnZoneCleared: {}}}
    "1":
      children:
        Gate: {active: false, components: {OnEnterNewZoneTrigger: {}}}
        Barricade: {components: {DisableOnZoneCleared: {}}}
)");
  world.runFrames(1);
  ConnectMenu::instance->gameMode = "SpClearArea";
  SinglePlayerGameManager& driver = world.get<SinglePlayerGameManager>("Network");
  const auto win = [&] {
    driver.start(driver.IeEndGame(true));
    world.runFrames(1);
  };
  win();
  EXPECT_FALSE(world.object("Zones/Start/Barricade").activeSelf()) << "the cleared zone's barricade stands";
  EXPECT_TRUE(world.object("Zones/Start/Passage").activeSelf());
  EXPECT_TRUE(world.object("Zones/1/Barricade").activeSelf()) << "the next zone's scenery changed with the first";
  EXPECT_TRUE(world.object("Zones/1/Gate").activeSelf()) << "the next zone's gate is not open";
  EXPECT_EQ(driver.currentZone, 1);
  // goToNextZone is still set from the first win, and until it is cleared a further win must not
  // count for the zone ahead.
  win();
  EXPECT_EQ(driver.currentZone, 1) << "a win before the player entered the next zone cleared it too";
  driver.goToNextZone = false;  // the player passes the gate
  win();
  EXPECT_FALSE(world.object("Zones/1/Barricade").activeSelf());
  // The number moves on to 2 although the scene has no such zone, and the match still runs; it
  // takes one more win, with no zone left to clear, to end it.
  EXPECT_EQ(driver.currentZone, 2);
  EXPECT_FALSE(driver.gameOver);
  win();
  EXPECT_TRUE(driver.gameOver) << "the win after the last zone did not end the match";
}

}  // namespace
}  // namespace kelvard
