/*
 * Checks how the waves of a running spawner are turned into the JSON of a saved game. The fixture
 * builds a spawner with two waves, alive() adds enemies that are already out, and saved() runs
 * wavesJson() and parses its result for comparison. Enemies still alive are expected back in the
 * first wave's numbers, so that a loaded game can send them again.
 */
#include <gtest/gtest.h>

#include "ai/offline/ai_spawner.h"
#include "ai/saves/saving.h"
#include "app/component_types.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

class SavedWaves : public testing::Test {
 protected:
  SavedWaves() {
    world.build(R"(
Spawner:
  components:
    AiSpawner:
      zombieWaves:
        - {msg: First, Ai: [{prefab: ai/Enemies/Walker, numberToSpawn: 3}, {prefab: ai/Enemies/Runner, numberToSpawn: 1}]}
        - {msg: Second, Ai: [{prefab: ai/Enemies/Walker, numberToSpawn: 4}, {prefab: ai/Enemies/Boss, numberToSpawn: 1}]}
)");
    spawner().enemyType = "Zombies";
  }

  AiSpawner& spawner() { return world.get<AiSpawner>("Spawner"); }
  // An enemy needs both entries: aiAlive says that it lives, and kindOfEnemy says which prefab it
  // is counted under.
  void alive(const char* name) {
    const Ref<SceneObject> enemy = createObject(std::string(name) + "(Clone)");
    spawner().aiAlive.push_back(enemy);
    spawner().kindOfEnemy[enemy.get()] = Template::find(std::string("ai/Enemies/") + name);
  }
  // Unwraps two optionals unchecked, so it is for an enemyType that has waves; the "Robots" case
  // calls wavesJson() directly.
  XmlSaveWavesContainer saved() { return *XmlSaveWavesContainer::fromJson(*wavesJson(spawner())); }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_F(SavedWaves, TheRunningWaveCountsItsLivingEnemiesBackInAndTheLaterOnesStayWhole) {
  alive("Walker");
  alive("Walker");
  const XmlSaveWavesContainer waves = saved();
  ASSERT_EQ(waves.xsw.size(), 2u);
  // Three walkers yet to spawn and two alive make 5; the runner has none alive and stays at 1.
  EXPECT_EQ(waves.xsw[0].Ai,
            (std::vector<std::string>{waveAiJson({"ai/Enemies/Walker", 5}), waveAiJson({"ai/Enemies/Runner", 1})}));
  EXPECT_EQ(waves.xsw[1].Ai,
            (std::vector<std::string>{waveAiJson({"ai/Enemies/Walker", 4}), waveAiJson({"ai/Enemies/Boss", 1})}));
}

TEST_F(SavedWaves, ALivingEnemyWhoseKindHasLeftTheWaveIsSavedToo) {
  spawner().zombieWaves[0].Ai.pop_back();  // the runners are all out
  alive("Runner");
  const XmlSaveWavesContainer waves = saved();
  // The wave no longer lists runners, so the living one must get an entry of its own, after the
  // walkers.
  EXPECT_EQ(waves.xsw[0].Ai,
            (std::vector<std::string>{waveAiJson({"ai/Enemies/Walker", 3}), waveAiJson({"ai/Enemies/Runner", 1})}));
  spawner().enemyType = "Robots";
  EXPECT_FALSE(wavesJson(spawner())) << "an enemy type without waves saves none";
}

}  // namespace
}  // namespace kelvard
