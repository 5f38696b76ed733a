/*
 * Sets off explosions beside enemies of an offline match and compares the upgrade points before
 * and after. The fixture places the enemies itself and enters them in the spawner's living list,
 * so the test can see a kill take one out again.
 */
#include <gtest/gtest.h>

#include "ai/offline/ai.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_game_manager.h"
#include "app/component_types.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

/// An offline match on open ground, with a zombie and, far from it, a boss.
class OfflineBlast : public testing::Test {
 protected:
  OfflineBlast() {
    // The ground is 1 high and centred at -0.5, so its top lies at height 0, where the enemies are
    // placed.
    world.build(R"(
GameData: {use: core/GameData}
Account: {use: core/Account}
MatchSettings: {use: core/MatchSettings}
Network: {components: {SinglePlayerGameManager: {}, AiSpawner: {}}}
Ground: {components: {BoxCollider: {size: [200, 1, 200], center: [0, -0.5, 0]}}}
)");
    world.runFrames(1);
    walker = enemy("ai/Enemies/Walker", {0, 0, 0});
    boss = enemy("ai/Enemies/Boss", {40, 0, 0});
    world.runFrames(2);
  }

  Ref<SceneObject> enemy(const char* kind, Vec3 at) {
    const Ref<SceneObject> made = instantiate(Template::find(kind), at, Quat{});
    // These enemies do not come from the spawner, so they have to be added to its list by hand.
    spawner().aiAlive.push_back(made);
    return made;
  }
  void blast(Vec3 at) {
    instantiate(Template::find("effects/Explosion"), at);
    world.runFrames(2);
  }
  AiSpawner& spawner() { return world.get<AiSpawner>("Network"); }
  SinglePlayerGameManager& driver() { return world.get<SinglePlayerGameManager>("Network"); }

  TestWorld world{{.registry = gameRegistry()}};
  Ref<SceneObject> walker, boss;
};

TEST_F(OfflineBlast, AKillPaysItsRewardAndLeavesTheLivingListAndABossPaysForEveryWound) {
  ASSERT_TRUE(walker && walker->get<AI>()) << "no zombie";
  ASSERT_TRUE(boss && boss->get<AI>()) << "no boss";
  // Read before the blast, because the zombie may be gone after it.
  const int reward = walker->get<AI>()->KillReward;
  const int before = driver().upgradePoints();
  blast(walker->position() + Vec3(0, 1, 0));
  EXPECT_EQ(driver().upgradePoints(), before + reward) << "a blast's kill earned what a shot's does";
  EXPECT_EQ(std::ranges::count(spawner().aiAlive, walker), 0) << "the fallen zombie is still counted as living";

  // At the blast's rim, so that the boss lives through it.
  const AI& bossAi = *boss->get<AI>();
  // The health is needed from before the blast, since a wound pays one point for each point of
  // health lost: a fall from 500 to 380 would pay 120. The assertion after the blast must come
  // before bossAi is read again, as the reference is good only while the boss exists.
  const int bossHealth = bossAi.health;
  blast(boss->position() + Vec3(4, 1, 0));
  ASSERT_TRUE(boss) << "the boss fell to a blast at its rim";
  const int wound = bossHealth - bossAi.health;
  EXPECT_GT(wound, 0);
  EXPECT_EQ(driver().upgradePoints(), before + reward + wound) << "the boss's wound was not paid";
}

}  // namespace
}  // namespace kelvard
