/*
 * Sends agents over a navigation mesh baked from a small yard and checks where they end up. The
 * scene is first baked in a world of its own, and the resulting file is then handed, together with
 * the scene, to the world in which the agents walk. The cases set destinations, advance frames and
 * compare positions with the geometry in the scene text. The last case bakes several times into
 * one folder and looks at whether there was work to do.
 */
#include "platform/navigation/navigation.h"

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_bake.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/physics/physics_scene.h"
#include "platform/scene/scenes.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

/// A building in the middle; to the east, a yard behind a wall with a gate; to the west, a ramp up to a terrace.
const std::string kYard = R"(
objects:
  Map: {components: {NavSurface: {size: [70, 20, 70]}}}
  Ground: {position: [0, -0.5, 0], components: {BoxCollider: {size: [60, 1, 60]}}}
  Building: {position: [0, 0.75, 0], components: {BoxCollider: {size: [16, 1.5, 8]}}}
  NorthWall: {position: [20, 1, 16], components: {BoxCollider: {size: [0.3, 2, 29]}}}
  SouthWall: {position: [20, 1, -16], components: {BoxCollider: {size: [0.3, 2, 29]}}}
  Gate: {position: [20, 1, 0], components: {BoxCollider: {size: [0.3, 2, 3]}, NavObstacle: {size: [0.3, 2, 3], carve: true}}}
  Ramp: {position: [-20, 1.4, 0], rotation: [-20, 0, 0], components: {BoxCollider: {size: [3, 0.2, 9]}}}
  Terrace: {position: [-20, 2.9, 7], components: {BoxCollider: {size: [6, 0.2, 6]}}}
)";

// True means that a mesh was built. The world lasts for this one call, so what carries over from
// one bake to the next is the content of assets.
bool bake(const std::string& scene, const TemporaryFolder& assets) {
  TestWorld world({.files = {{"scenes/Yard.yaml", scene}}});
  return bakeNavigation(world.content(), "Yard", assets.path());
}

TestWorldOptions bakedYard() {
  TemporaryFolder assets;
  bake(kYard, assets);
  const std::string file = "navigation/Yard.nav";
  // The mesh is read into the options here because the temporary folder belongs to this function
  // and ends with it.
  return {.files = {{"scenes/Yard.yaml", kYard}, {file, readFile(assets.path() / file).value()}}};
}

class Yard : public testing::Test {
 protected:
  Yard() {
    scenes().load("Yard");
    world.runFrames(1);
  }

  NavAgent& addAgent(Vec3 position) {
    const Ref<SceneObject> figure = createObject("Figure");
    // The position comes first, so that the NavAgent is in its place when it is added.
    figure->setPosition(position);
    return *figure->add<NavAgent>();
  }

  TestWorld world{bakedYard()};
};

TEST_F(Yard, TwentyFiveAgentsGetRoundABuildingToOneTarget) {
  std::vector<Ref<NavAgent>> agents;
  // Integer division makes a 5 by 5 grid, x from -2 to 2 and z from -14 to -10, on the far side of
  // the building from the target.
  for (int index = 0; index < 25; ++index) agents.emplace_back(addAgent(Vec3(index % 5 - 2, 0, index / 5 - 14)));
  for (int frame = 0; frame < 15 * 60; ++frame) {
    // The target sways by up to one unit, so the agents get a new destination on each frame and
    // must make headway all the same.
    const Vec3 target(std::sin(static_cast<float>(frame) / 100), 0, 12);
    for (const auto& agent : agents) {
      agent->stoppingDistance = 1.5f;
      ASSERT_TRUE(agent->setDestination(target));
      const Vec3 at = agent->object().position();
      ASSERT_TRUE(std::abs(at.x) > 8 || std::abs(at.z) > 4) << "inside the building";
    }
    world.runFrames(1);
  }
  for (const auto& agent : agents) {
    // The agents keep apart and cannot share one point, hence the wide 5.5.
    EXPECT_THAT(agent->object().position(), IsNear(Vec3(0, 0, 12), 5.5));
    EXPECT_NEAR(agent->object().position().y, 0, 0.01);
    for (const auto& other : agents) {
      EXPECT_TRUE(other == agent || distance(other->object().position(), agent->object().position()) > 0.5f);
    }
  }
}

TEST_F(Yard, AnAgentAttachesWhenMovedOntoTheMeshPausesAndArrivesUpstairs) {
  NavAgent& agent = addAgent({0, 0, 100});
  EXPECT_FALSE(agent.isOnMesh());
  EXPECT_FALSE(agent.setDestination({}));
  // No frame runs before setDestination, so the agent must find the mesh within that call, while
  // the path itself is still to come.
  agent.object().setPosition({-20, 0.5f, -15});
  ASSERT_TRUE(agent.setDestination({-20, 3, 8}));
  EXPECT_TRUE(agent.pathPending());

  agent.isStopped = true;
  world.runFor(1);
  EXPECT_THAT(agent.object().position(), IsNear(Vec3(-20, 0, -15), 0.01));
  // It is 23 units along z, plus about half a unit because the ramp, 9 long at 20 degrees, covers
  // only 8.5 on the ground.
  EXPECT_NEAR(agent.remainingDistance(), 23.3, 0.5);
  agent.isStopped = false;
  world.runFor(8);
  EXPECT_THAT(agent.object().position(), IsNear(Vec3(-20, 3, 8), 0.15));
  EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST_F(Yard, AClosedGateHoldsAgentsUntilItOpens) {
  const Vec3 start(12, 0, 8), goal(26, 0, 8);
  EXPECT_FALSE(navigation().findPath(start, goal).complete);
  NavAgent& agent = addAgent(start);
  agent.setDestination(goal);
  world.runFor(5);
  // The incomplete path still leads up to the wall, whose face is at 20 - 0.15 = 19.85; the
  // agent's centre halts about half a unit before it.
  EXPECT_NEAR(agent.object().position().x, 19.3, 0.4);

  world.object("Gate").setActive(false);
  // The opening has to count at once, with no frame in between. Corner 1 is the turn at the gate.
  const NavPath path = navigation().findPath(start, goal);
  EXPECT_TRUE(path.complete);
  EXPECT_THAT(path.corners.at(1), IsNear(Vec3(20, 0, 1), 1.2));
  // The agent gets no new destination and must go on by itself.
  world.runFor(8);
  EXPECT_THAT(agent.object().position(), IsNear(goal, 0.15));
}

TEST_F(Yard, AgentsSteerRoundAnObstacleThatAppears) {
  world.build("Helicopter: {position: [0.2, 1, 20], components: {NavObstacle: {size: [4, 2, 4]}}}");
  NavAgent& agent = addAgent({-10, 0, 20});
  agent.setDestination({10, 0, 20});
  for (int frame = 0; frame < 600; ++frame) {
    world.runFrames(1);
    // The box reaches 2 from its centre on each side, so a point nearer than that would lie inside
    // it.
    ASSERT_GT(distance(agent.object().position(), Vec3(0.2f, 0, 20)), 2);
  }
  EXPECT_THAT(agent.object().position(), IsNear(Vec3(10, 0, 20), 0.15));
}

TEST_F(Yard, ACarriedAgentOnlyShowsTheWayAndTheNearestPointKeepsItsDistance) {
  const Ref<NavAgent> guide = createObject("Guide")->add<NavAgent>([](NavAgent& it) { it.updatePosition = false; });
  guide->object().setPosition({6, 0.5f, -6});
  guide->setDestination({6, 0, 10});
  world.runFor(1);
  EXPECT_EQ(guide->object().position(), Vec3(6, 0.5f, -6));
  // The building spans x from -8 to 8, so from x = 6 the short way round leads towards positive x.
  EXPECT_GT(guide->desiredVelocity().x, 2);

  // The ground is 0.5 below the first point, within the range of 1, but 3 below the second.
  EXPECT_THAT(navigation().nearestPoint({0, 0.5f, 12}, 1).value(), IsNear(Vec3(0, 0, 12), 0.15));
  EXPECT_FALSE(navigation().nearestPoint({0, 3, 12}, 1));
}

TEST(NavigationBake, BuildsAgainOnlyWhenTheSceneryHasChanged) {
  TemporaryFolder assets;
  EXPECT_TRUE(bake(kYard, assets));
  // A Lamp without a collider leaves the mesh as it is, while the Crate's collider changes it.
  EXPECT_FALSE(bake(kYard + "  Lamp: {}\n", assets));
  EXPECT_TRUE(bake(kYard + "  Crate: {components: {BoxCollider: {}}}\n", assets));
}

}  // namespace
}  // namespace kelvard
