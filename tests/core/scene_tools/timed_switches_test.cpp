/*
 * Runs the scene tools in small worlds: timed switches, random picks, spawners, explosions,
 * mounted weapons, a doorway, slow motion, mesh fixes and skies. Most tests build a scene from
 * text, let game time pass or post key events, and then compare object states. Key events take
 * effect when frames run, and a key counts as held until its release is posted. Randomly chosen
 * results are checked by repetition or by accepting any permitted outcome. Looking up a destroyed
 * object throws, which is how removal is checked.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/scene_tools/effects.h"
#include "core/scene_tools/gates_and_choices.h"
#include "core/scene_tools/meshes_and_mounts.h"
#include "core/scene_tools/timed_switches.h"
#include "fixtures/test_world.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/environment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/clock.h"
#include "platform/scene/scenes.h"
#include "player/hud/help_window.h"

namespace kelvard {
namespace {

class SceneTools : public testing::Test {
 protected:
  // The tags let tests count what was spawned by findAllWithTag. The rocket has no gravity, so its
  // height still tells which launch point it came from.
  TestWorld world{
      {.registry = gameRegistry(),
       .files = {{"templates/tools/Crate.yaml", "tag: Spawned"},
                 {"templates/tools/Barrel.yaml", "tag: Spawned"},
                 {"templates/shots/Rocket.yaml", "tag: Rocket\ncomponents: {RigidBody: {useGravity: false}}"}}}};
};

TEST_F(SceneTools, TimedSwitchesHideAfterTheirTimeAndTheRepeatingOneAfterEachShowing) {
  world.build(R"(
Once: {components: {DisableAfterXSecondsV1: {lifeTime: 1}}}
Again: {components: {DisableAfterXSecondsV3: {lifeTime: 1}}}
Shown: {active: false}
Timer: {components: {activeSceneObject: {timerobject: Shown, time: 0.5}}}
)");
  // At 0.6 seconds the 0.5 second timer has run out, but the lifetimes of 1 have not. The next 0.6
  // brings the total to 1.2 and hides both.
  world.runFor(0.6);
  EXPECT_TRUE(world.object("Shown").isActive());
  EXPECT_TRUE(world.object("Once").isActive());
  world.runFor(0.6);
  EXPECT_FALSE(world.object("Once").isActive());
  EXPECT_FALSE(world.object("Again").isActive());
  // Showing both again starts a second period, and 1.2 seconds is longer than one lifetime. The V1
  // object must stay and the V3 object must go.
  for (const char* name : {"Once", "Again"}) world.object(name).setActive(true);
  world.runFor(1.2);
  EXPECT_TRUE(world.object("Once").isActive()) << "the first kind hides only once";
  EXPECT_FALSE(world.object("Again").isActive()) << "the second hides after every showing";
}

TEST_F(SceneTools, ARandomChildIsNeverTheLast) {
  // With two children, leaving out the last means that A is picked every time. If B had an equal
  // chance, twenty runs would miss it about once in a million. The run number keeps the paths
  // apart, since earlier objects stay in the world.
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
  // Three spawners with m_numberToSpawn 2 leave 3 - 2 = 1 child, because a spawner that was used
  // goes away. No frame is run first, so spawning has to be done by the time build returns.
  EXPECT_EQ(world.object("Spawns").childCount(), 1);
  EXPECT_EQ(findAllWithTag("Spawned").size(), 2u);
}

TEST_F(SceneTools, TheSampleSceneRunsThemAll) {
  scenes().load("SceneTools");
  world.runFrames(1);
  world.get<MainMenu>("Help").StartGame();
  // The waits after StartGame add up to 1.5, then 2.5, then 3.5 seconds. Each group of checks sits
  // between the times it tells apart; Brief, which lasts three seconds, is looked for after the
  // last wait.
  world.runFor(1.5);
  EXPECT_TRUE(world.object("Screen/Panel/Later").isActive());
  EXPECT_EQ(world.object("Spawns").childCount(), 1);
  EXPECT_NE(world.get<Text>("Screen/Panel/Rate").text(), "");
  world.runFor(1);
  EXPECT_FALSE(world.object("Screen/Panel/Notice").isActive());
  EXPECT_TRUE(world.object("Screen/Panel/Shown").isActive());
  EXPECT_FALSE(world.object("Screen/Panel/Desk").isActive());
  EXPECT_FALSE(world.object("Race").isActive()) << "the gate hides a racing scene's extras";
  // The greeting is a random child, so either is accepted.
  EXPECT_TRUE(world.object("Screen/Panel/Greeting/Hello").isActive() ||
              world.object("Screen/Panel/Greeting/Welcome").isActive());
  EXPECT_FALSE(world.object("Screen/Panel/Hints/Spare").isActive());
  EXPECT_NE(world.get<FramesPerSecond>("Overlays").fps, "");
  EXPECT_TRUE(world.get<RandomSound>("Shot").shootClip);
  world.runFor(1);
  EXPECT_THROW(world.object("Screen/Panel/Brief"), std::exception) << "destroyed after three seconds";
}

TEST_F(SceneTools, AnExplosionPushesFullyAtItsMiddleAndNotAtItsEdge) {
  // Gravity is off, so any speed comes from the blast. Near sits at its centre, while the middle
  // of Edge lies at 6.5, past the radius of 6, and must stay practically still.
  world.build(R"(
Near: {position: [0, 0, 0], components: {BoxCollider: {}, RigidBody: {useGravity: false}}}
Edge: {position: [0, 0, 6.5], components: {BoxCollider: {}, RigidBody: {useGravity: false}}}
Blast: {components: {sc_explosion: {radius: 6, exp_power: 800}}}
)");
  world.runFor(0.2);
  EXPECT_GT(glm::length(world.get<RigidBody>("Near").velocity()), 0.1f);
  EXPECT_LT(glm::length(world.get<RigidBody>("Edge").velocity()), 1e-4f);
  EXPECT_THROW(world.object("Blast"), std::exception) << "it goes once it has blown";
}

TEST_F(SceneTools, AMountedGunFlashesOnlyWhileFireIsHeld) {
  world.build(R"(
Gun:
  components: {GunController: {delay: 0.1, effectsDisplayTime: 0.5, FireParticle: Gun/Flash}}
  children: {Flash: {active: false}}
)");
  input().post(KeyEvent{Key::Mouse0, true});
  // 0.15 seconds is longer than the delay of 0.1, so at least one shot has lit the flash by now.
  // After the release it must be out within 0.2 seconds, although effectsDisplayTime is 0.5.
  world.runFor(0.15);
  EXPECT_TRUE(world.object("Gun/Flash").activeSelf());
  input().post(KeyEvent{Key::Mouse0, false});
  world.runFor(0.2);
  EXPECT_FALSE(world.object("Gun/Flash").activeSelf());
}

TEST_F(SceneTools, TheDoorwayTakesAPlayerInsideItOnWithF) {
  world.build(R"(
Door: {components: {BoxCollider: {isTrigger: true, size: [4, 4, 4]}, TriggerActivate: {teleportPoint: Far, weaps: Guns}}}
Far: {position: [50, 0, 0]}
Guns: {active: false}
Walker: {tag: Player, position: [0, 0, 10], components: {BoxCollider: {}, RigidBody: {useGravity: false, isKinematic: true}}}
)");
  // The walker starts at z = 10, outside a trigger that reaches 2 units from its centre. Running
  // frames before moving it makes this a real entry rather than an overlap from the start.
  world.runFrames(2);
  world.object("Walker").setPosition({0, 0, 0});
  world.runFor(0.1);
  // Asserted before F is pressed, because the key works only for a player inside; without this a
  // failure below could not be told from a missed entry.
  ASSERT_TRUE(world.get<TriggerActivate>("Door").inside);
  input().post(KeyEvent{Key::F, true});
  world.runFrames(2);
  EXPECT_NEAR(world.object("Walker").position().x, 50, 0.01);
  EXPECT_TRUE(world.object("Guns").activeSelf());
  EXPECT_FALSE(atmosphere().fog.enabled);
  EXPECT_THROW(world.object("Door"), std::exception);
}

TEST_F(SceneTools, SlowMotionSlowsThePhysicsWithTheGamesPaceAndQRestoresBoth) {
  world.build(
      "Slow: {components: {SlowMotionEffect: {slowTimeTo: 0.25}}}\n"
      "Ball: {position: [0, 50, 0], components: {RigidBody: {}, SphereCollider: {radius: 0.2}}}");
  // Both the press and the release are posted, so that the next call counts as a new press and not
  // as a key still held.
  const auto press = [&] {
    input().post(KeyEvent{Key::Q, true});
    input().post(KeyEvent{Key::Q, false});
  };
  // The speed is reset first, so the result depends just on the game time in these frames: speed
  // gained is gravity times time. At a time scale of 0.25 the same 30 frames give a quarter of the
  // speed. The sign is turned because falling is negative y.
  const auto fallingSpeedAfter = [&](int frames) {
    RigidBody& ball = world.get<RigidBody>("Ball");
    ball.setVelocity({});
    world.runFrames(frames);
    return -ball.velocity().y;
  };
  const float atFullPace = fallingSpeedAfter(30);
  press();
  // This frame lets the key take effect before the fall is measured.
  world.runFrames(1);
  EXPECT_FLOAT_EQ(timeScale(), 0.25f);
  EXPECT_NEAR(fallingSpeedAfter(30), atFullPace / 4, atFullPace * 0.05f) << "the fall is a quarter as fast";
  press();
  world.runFrames(1);
  EXPECT_FLOAT_EQ(timeScale(), 1);
  EXPECT_NEAR(fallingSpeedAfter(30), atFullPace, atFullPace * 0.05f);
}

TEST_F(SceneTools, TheRocketBatteryFiresFromEachLaunchPointInTurnWhileFireIsHeld) {
  world.build(
      "Battery:\n"
      "  components: {TurretController: {delay: 0.2, rocket: shots/Rocket, rocketSpawn: [Battery/A, Battery/B]}}\n"
      "  children: {A: {position: [0, 0, 0]}, B: {position: [0, 1, 0]}}");
  world.runFor(1);
  EXPECT_EQ(findAllWithTag("Rocket").size(), 0u) << "nothing without the fire button";
  input().post(KeyEvent{Key::Mouse0, true});
  // With a delay of 0.2, shots fall near 0, 0.2, 0.4 and 0.6 seconds; the next, near 0.8, is past
  // the release. Four shots over two launch points go A, B, A, B, with heights 0, 1, 0, 1. The
  // checks below rely on the rockets being listed in the order they were fired.
  world.runFor(0.75);
  input().post(KeyEvent{Key::Mouse0, false});
  world.runFrames(2);
  const auto rockets = findAllWithTag("Rocket");
  ASSERT_EQ(rockets.size(), 4u) << "one at once, then one each time the delay has passed";
  EXPECT_FLOAT_EQ(rockets[0]->position().y, 0);
  EXPECT_FLOAT_EQ(rockets[1]->position().y, 1);
  EXPECT_FLOAT_EQ(rockets[2]->position().y, 0) << "back to the first launch point";
}

TEST_F(SceneTools, MeshFixesKeepTheLookOfARotatedMeshAndTurnOneInsideOut) {
  world.build(
      "Box: {rotation: [0, 90, 0], components: {MeshRenderer: {mesh: \"props/crate#Body\"}, MeshRotator: {meshFilter: "
      "Box}}}\n"
      "Drum: {components: {MeshRenderer: {mesh: \"props/barrel#Body\"}, ReverseNormals: {}}}");
  SceneObject& box = world.object("Box");
  // A copy, not a reference, because the component replaces the mesh contents. The corner's world
  // position is likewise taken before the change.
  const Mesh before = *box.get<MeshRenderer>()->mesh();
  const Vec3 corner = box.pointToWorld(before.vertices.front().position);
  box.get<MeshRotator>()->ApplyRotationToVertices();
  const Mesh& after = *box.get<MeshRenderer>()->mesh();
  // The turn of 90 degrees moves from the object into the vertices. The object's angle becomes 0
  // while each corner, put through the new transform, must land where it was.
  EXPECT_NEAR(box.eulerAngles().y, 0, 1e-3f);
  const Vec3 baked = box.pointToWorld(after.vertices.front().position);
  EXPECT_NEAR(glm::distance(baked, corner), 0, 1e-4f) << "the same corner stays in the same place";

  // Copied before the first frame, in which ReverseNormals does its work.
  const Mesh original = *world.get<MeshRenderer>("Drum").mesh();
  world.runFrames(1);
  const Mesh& reversed = *world.get<MeshRenderer>("Drum").mesh();
  EXPECT_EQ(reversed.vertices[0].normal, -original.vertices[0].normal);
  // Swapping the first two indices turns a triangle (a, b, c) into (b, a, c), which reverses its
  // winding and so the side it faces. The normals are negated as well, so that lighting agrees
  // with the new front.
  EXPECT_EQ(reversed.indices[0], original.indices[1]);
  EXPECT_EQ(reversed.indices[1], original.indices[0]);
  EXPECT_EQ(reversed.indices[2], original.indices[2]);
}

TEST_F(SceneTools, ARandomSkyIsOneOfTheScenesSkies) {
  world.build("Sky: {components: {RandomSkyboxSDK: {skyBox: [{clouds: 0.1}, {clouds: 0.9}]}}}");
  world.runFrames(1);
  EXPECT_TRUE(atmosphere().sky.clouds == 0.1f || atmosphere().sky.clouds == 0.9f) << atmosphere().sky.clouds;
}

}  // namespace
}  // namespace kelvard
