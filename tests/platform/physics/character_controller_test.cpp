/*
 * Walks a capsule over stairs, ramps, seams and thin walls and compares where it ends up with
 * positions worked out from the geometry. The fixture builds a floor and a player, the tests add
 * obstacles, and walk() sets a velocity and runs frames while Stroller moves the controller. The
 * expected positions include a gap of 0.02 that the controller keeps from what it touches.
 */
#include "platform/physics/physics_scene.h"

namespace kelvard {
namespace {

/// Moves as the player's motor does: pressed down by the step offset in every frame.
class Stroller final : public Component {
 public:
  Vec3 velocity;
  float steepestGround = 1;
  int framesInTheAir = 0;

 private:
  void onFrame() override {
    CharacterController& controller = *get<CharacterController>();
    const Vec3 offset = velocity * frameTime();
    // The downward part keeps the capsule on stairs and slopes as it descends. It grows with the
    // frame's own path: at 50 m/s and 15 frames a second that is 3.33 m, more than any step.
    framesInTheAir += !controller.move(offset - kUp * std::max(controller.stepOffset, length(offset))).below;
  }
  void onControllerHit(const ControllerHit& hit) override {
    // Keeps the lowest upward part of the normals met while moving down: 1 is level ground, and a
    // 40 degree slope would give 0.77.
    if (hit.moveDirection.y < 0) steepestGround = std::min(steepestGround, hit.normal.y);
  }
};

class Capsule : public testing::Test {
 protected:
  Capsule() {
    // The centre is at half the height, so the player's position is at its feet. HitBox encloses
    // the capsule, so these walks also show that the controller is not blocked by a collider of
    // its own child.
    world.build(kFloor + R"(
Player:
  components: {CharacterController: {radius: 0.4, height: 1.8, center: [0, 0.9, 0]}, Stroller: {}, TouchLog: {}}
  children: {HitBox: {position: [0, 1, 0], components: {BoxCollider: {size: 2}}}})");
  }

  void addBox(Vec3 center, Vec3 size, Vec3 angles = {}) {
    const Ref<SceneObject> box = createObject("Box");
    box->setPose(center, fromEuler(angles));
    box->add<BoxCollider>()->setSize(size);
  }
  /// Rising along z from z = 2.
  void addRamp(float degrees) {
    // Shifting by half the thickness and half the length before turning puts the near edge of the
    // top face exactly at (0, 0, 2).
    addBox(Vec3(0, 0, 2) + fromEuler(-degrees, 0, 0) * Vec3(0, -0.5f, 10), {10, 1, 20}, {-degrees, 0, 0});
  }
  Vec3 walk(Vec3 velocity, double seconds, int framesPerSecond = 60) {
    stroller().velocity = velocity;
    // The velocity stays set after the last frame, so a later walk must give its own.
    for (int frame = 0; frame < seconds * framesPerSecond; ++frame) world.application().runFrame(1.0 / framesPerSecond);
    return player().position();
  }
  SceneObject& player() { return world.object("Player"); }
  Stroller& stroller() { return world.get<Stroller>("Player"); }

  TestWorld world{{registryOf<Stroller, TouchLog>()}};
};

TEST_F(Capsule, ClimbsAndDescendsStairsAtFullSpeedOnLevelGround) {
  // Step n begins at z = 2 + 0.3n and its top is at 0.25(n + 1), so the flight ends 2.5 high at z
  // = 4.7. With the gap the player stands at 2.52.
  for (int step = 0; step < 10; ++step) addBox({0, 0.125f + 0.25f * step, 52 + 0.3f * step}, {20, 0.25f, 100});
  // Each pair covers 9 m. At 9 m/s and 30 frames a second one frame moves 0.3 m, a whole tread.
  for (const auto& [speed, rate] : {std::pair(6.0f, 60), {9.0f, 30}, {1.5f, 240}}) {
    SCOPED_TRACE(fmt::format("{} m/s at {} frames a second", speed, rate));
    player().setPosition({});
    const Vec3 heading = normalized({0.3f, 0, 1});
    EXPECT_THAT(walk(heading * speed, 9 / speed, rate), IsNear(heading * 9.0f + kUp * 2.52f, 0.15));
    EXPECT_NEAR(walk(-heading * speed, 9 / speed, rate).y, 0.02, 0.01);
    EXPECT_GT(stroller().steepestGround, 0.99f);
    EXPECT_EQ(stroller().framesInTheAir, 0);
  }
}

TEST_F(Capsule, StepsOnlyAsHighAsItsOffsetEvenUnderALintel) {
  addBox({0, 0.17f, 4}, {4, 0.34f, 4});
  // The lintel's underside is at 2.3, which leaves 1.96 m above the step for a capsule of 1.8 m.
  addBox({0, 2.8f, 2}, {4, 1, 0.3f});
  EXPECT_THAT(walk(kForward * 2.0f, 2), IsNear(Vec3(0, 0.36f, 4), 0.05));
  addBox({0, 0.54f, 6}, {4, 0.4f, 2});
  // The second step rises 0.4 m from z = 5 and is too high, so the player stops at 5 - 0.4 - 0.02
  // = 4.58.
  EXPECT_THAT(walk(kForward * 6.0f, 1), IsNear(Vec3(0, 0.36f, 4.58f), 0.02));
}

TEST_F(Capsule, WalksUpARampAndStandsOnIt) {
  addRamp(40);
  const Vec3 stop = walk(kForward * 6.0f, 1);
  // The slope takes nothing off the horizontal speed: 6 m in 1 s, of which 4 m are on the ramp and
  // rise about 3.36 m.
  EXPECT_NEAR(stop.z, 6, 0.02);
  EXPECT_GT(stop.y, 3.3f);
  // The motor goes on pressing down for 3 s, and that must not make the player slide.
  EXPECT_THAT(walk({}, 3), IsNear(stop, 0.003));
}

TEST_F(Capsule, GlidesAlongTheFootOfASlopeThatIsTooSteep) {
  addRamp(50);
  const Vec3 stop = walk({2, 0, 6}, 2);
  // The slope stops the forward part only; the sideways 2 m/s still gives 4 m in 2 s.
  EXPECT_NEAR(stop.x, 4, 0.05);
  EXPECT_LT(stop.y, 0.05f);
  EXPECT_GT(stroller().steepestGround, 0.99f);
}

TEST_F(Capsule, FeelsNoSeamsInFloorsOrWallsAndRestsInACorner) {
  Mesh tiles;
  addTiles(tiles, {-10, 0.1f, -10}, kForward * 40.0f, kRight * 40.0f, 60);
  addTiles(tiles, {1, -1, -10}, kForward * 40.0f, kUp * 40.0f, 60);
  addMeshObject(tiles);
  // The boxes' faces lie in the same plane as the tiled wall at x = 1, so their edges are further
  // seams to catch on.
  for (int box = 0; box < 10; ++box) addBox({1.5f, 1, 10.0f + box}, {1, 4, 1});
  addBox({0, 1, 26}, {20, 4, 1}, {0, 30, 0});
  // Pushed against the wall throughout, the player still covers the full 24 m along it, at x = 1 -
  // 0.4 - 0.02.
  EXPECT_THAT(walk({4, 0, 6}, 4), IsNear(Vec3(0.58f, 0.12f, 24), 0.05));
  const Vec3 corner = walk({4, 0, 6}, 1);
  EXPECT_THAT(walk({4, 0, 6}, 1), IsNear(corner, 0.003));
  EXPECT_EQ(stroller().framesInTheAir, 0);
}

TEST_F(Capsule, IsStoppedByAThinWallAt50MetresASecondAndSetsOffAThinTrigger) {
  world.build("Wire: {position: [0, 1, 10], components: {BoxCollider: {size: [9, 2, 0.01], isTrigger: true}}}");
  addBox({0, 2, 30}, {20, 4, 0.01f});
  // A frame of 3.33 m could jump over both 1 cm boxes, so the whole path has to be tested. The
  // wall's face is at 29.995, less 0.4 and 0.02.
  EXPECT_NEAR(walk(kForward * 50.0f, 2, 15).z, 29.575, 0.01);
  EXPECT_THAT(world.get<TouchLog>("Player").lines, testing::ElementsAre("enter Wire", "exit Wire"));
}

TEST_F(Capsule, BumpsItsHeadAndIsNotPressedThroughAWall) {
  addBox({0, 3, 0}, {9, 1, 9});
  EXPECT_TRUE(player().get<CharacterController>()->move(kUp * 5.0f).above);
  // The ceiling is at 2.5, so the feet stop at 2.5 - 1.8 - 0.02.
  EXPECT_NEAR(player().position().y, 0.68, 0.01);

  addBox({1, 1, 0}, {0.02f, 4, 9});
  world.build("Car: {position: [-3, 1, 0], components: {BoxCollider: {size: [4, 2, 2]}}}");
  for (int frame = 0; frame < 60; ++frame) {
    // The car's front goes from x = -1 to 2 in 60 frames, right through the player and the wall.
    // The player must stay in front of the wall, where 0.99 - 0.4 - 0.02 = 0.57 is the furthest
    // place.
    world.object("Car").translate(kRight * 0.05f);
    ASSERT_LT(walk({}, 1.0 / 60).x, 0.6f);
  }
}

}  // namespace
}  // namespace kelvard
