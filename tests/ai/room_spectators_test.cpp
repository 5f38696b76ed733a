#include <gtest/gtest.h>

#include "ai/room_waves/multiplayer_wave_manager.h"
#include "ai/room_waves/spectators.h"
#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "match/director/room_multiplayer_menu.h"

namespace kelvard {
namespace {

class Spectators : public testing::Test {
 protected:
  Spectators() {
    world.build(R"(
Network:
  components:
    RoomMultiplayerMenu: {}
    WaveHumanSpectatorManager: {}
Ann: {children: {SpectatorView: {active: false}}}
Bob: {children: {SpectatorView: {active: false}}}
Cid: {children: {SpectatorView: {active: false}}}
)");
    for (const char* name : {"Ann", "Bob", "Cid"}) humans().PlayerSpawned(world.object(name));
    humans().PlayerSpawned(world.object("Ann"));  // every copy of a body announces it
  }

  WaveHumanSpectatorManager& humans() { return world.get<WaveHumanSpectatorManager>("Network"); }
  bool watching(std::string_view name) { return world.object(fmt::format("{}/SpectatorView", name)).isActive(); }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(Spectators, TheFirstSwitchOffOnlyArmsAndAnArmedManagerWatchesEachLivingPlayerInTurn) {
  ASSERT_EQ(humans().players.size(), 3u) << "a body announced twice is listed once";
  humans().setEnabled(false);
  EXPECT_FALSE(humans().isAwake);
  humans().setEnabled(true);
  EXPECT_TRUE(watching("Ann"));
  humans().Switch();
  EXPECT_TRUE(watching("Bob"));
  EXPECT_FALSE(watching("Ann"));
  // A spectated team-mate who is gone gives way to the next one; the end of the list wraps to the first.
  destroyNow(world.object("Cid"));
  humans().Switch();
  EXPECT_TRUE(watching("Ann"));
  EXPECT_EQ(humans().players.size(), 2u);
  humans().setEnabled(false);
  EXPECT_FALSE(watching("Ann")) << "switching off hides the view";
}

TEST_F(Spectators, ADormantManagerWatchesNobody) {
  humans().setEnabled(false);  // arms it
  humans().isAwake = true;     // as a joiner who has not spawned yet
  humans().setEnabled(true);
  EXPECT_FALSE(watching("Ann"));
  world.runFrames(2);
  EXPECT_FALSE(watching("Ann"));
}

TEST(WaveCaps, TheLivingEnemiesGrowWithTheRoomUpToTheLimit) {
  EXPECT_EQ(MultiplayerWaveManager::enemyCap(25, 4, 3), 12);
  EXPECT_EQ(MultiplayerWaveManager::enemyCap(25, 4, 8), 25);
}

}  // namespace
}  // namespace kelvard
