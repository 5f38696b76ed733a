#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/scene_tools/timed_switches.h"
#include "fixtures/test_world.h"
#include "platform/scene/scenes.h"

namespace kelvard {
namespace {

class SceneTools : public testing::Test {
 protected:
  TestWorld world{
      {.registry = gameRegistry(),
       .files = {{"templates/tools/Crate.yaml", "tag: Spawned"}, {"templates/tools/Barrel.yaml", "tag: Spawned"}}}};
};

TEST_F(SceneTools, TimedSwitchesHideAfterTheirTimeAndTheRepeatingOneAfterEachShowing) {
  world.build(R"(
Once: {components: {DisableAfterXSecondsV1: {lifeTime: 1}}}
Again: {components: {DisableAfterXSecondsV3: {lifeTime: 1}}}
Shown: {active: false}
Timer: {components: {activeSceneObject: {timerobject: Shown, time: 0.5}}}
)");
  world.runFor(0.6);
  EXPECT_TRUE(world.object("Shown").isActive());
  EXPECT_TRUE(world.object("Once").isActive());
  world.runFor(0.6);
  EXPECT_FALSE(world.object("Once").isActive());
  EXPECT_FALSE(world.object("Again").isActive());
  for (const char* name : {"Once", "Again"}) world.object(name).setActive(true);
  world.runFor(1.2);
  EXPECT_TRUE(world.object("Once").isActive()) << "the first kind hides only once";
  EXPECT_FALSE(world.object("Again").isActive()) << "the second hides after every showing";
}

TEST_F(SceneTools, ARandomChildIsNeverTheLast) {
  for (int run = 0; run < 20; ++run) {
    world.build(fmt::format(R"(
Pick{}:
  components: {{EnableRandomChild: {{}}}}
  children: {{A: {{active: false}}, B: {{active: false}}}}
)",
                            run));
    EXPECT_TRUE(world.object(fmt::format("Pick{}/A", run)).isActive());
    EXPECT_FALSE(world.object(fmt::format("Pick{}/B", run)).isActive());
  }
}

TEST_F(SceneTools, ASpawnManagerSpawnsFromEachChildOnce) {
  world.build(R"(
Spawns:
  components: {SpawnManager: {m_numberToSpawn: 2}}
  children:
    One: {components: {Spawner: {m_folder: tools}}}
    Two: {components: {Spawner: {m_folder: tools}}}
    Three: {components: {Spawner: {m_folder: tools}}}
)");
  EXPECT_EQ(world.object("Spawns").childCount(), 1);
  EXPECT_EQ(findAllWithTag("Spawned").size(), 2u);
}

TEST_F(SceneTools, TheSampleSceneRunsThemAll) {
  scenes().load("SceneTools");
  world.runFor(1.5);
  EXPECT_TRUE(world.object("Screen/Panel/Later").isActive());
  EXPECT_EQ(world.object("Spawns").childCount(), 1);
  EXPECT_NE(world.get<Text>("Screen/Panel/Rate").text(), "");
  world.runFor(1);
  EXPECT_FALSE(world.object("Screen/Panel/Notice").isActive());
}

}  // namespace
}  // namespace kelvard
