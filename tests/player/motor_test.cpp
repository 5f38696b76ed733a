/*
 * Steers the local player with key events through a small playground and checks speed, jump,
 * crouch, ladder and deadly obstacles by position and state. The player starts slightly above the
 * floor, so the tests first run a fraction of a second to let it settle.
 */
#include <gtest/gtest.h>

#include "ai/offline/single_player_damage.h"
#include "platform/physics/character_controller.h"
#include "player/control/fps_controller.h"
#include "player/control/ladders.h"
#include "player_world.h"

namespace kelvard {
namespace {

class Motor : public testing::Test {
 protected:
  FPScontroller& motor() { return *play.player().get<FPScontroller>(); }
  Vec3 at() { return play.player().position(); }

  PlayerWorld play;
};

TEST_F(Motor, WalksAtWalkingSpeed) {
  play.world.runFor(0.5);
  EXPECT_TRUE(motor().grounded);
  const Vec3 start = at();
  play.hold(Key::W);
  play.world.runFor(1);
  const float walked = at().z - start.z;
  EXPECT_NEAR(walked, 6, 0.6) << "a second of walking";
  EXPECT_NEAR(at().y, 0, 0.05) << "the feet stay on the floor";
}

TEST_F(Motor, JumpsAboutItsHeightAndLandsAgain) {
  play.world.runFor(0.5);
  play.press(Key::Space);
  float highest = 0;
  // The peak lies somewhere between press and landing, so the height is sampled after each of the
  // 60 frames.
  for (int frame = 0; frame < 60; ++frame) {
    play.world.runFrames(1);
    highest = std::max(highest, at().y);
  }
  EXPECT_GT(highest, 0.8f);
  EXPECT_LT(highest, 1.6f);
  play.world.runFor(1);
  EXPECT_TRUE(motor().grounded);
  EXPECT_NEAR(at().y, 0, 0.05);
}

TEST_F(Motor, CrouchesInAboutASixthOfASecondAndStandsAgain) {
  play.world.runFor(0.5);
  const auto& capsule = *play.player().get<CharacterController>();
  // The key is let go after one frame and the player stays down, so C toggles; the second press
  // stands it up again.
  play.press(Key::C);
  play.world.runFor(0.15);
  EXPECT_TRUE(motor().crouch);
  EXPECT_LT(capsule.height(), 1.25f) << "crouched within 0.15 s";
  play.hold(Key::W);
  play.world.runFor(1);
  EXPECT_NEAR(motor().movement.velocity.z, 3, 0.2) << "crouched speed";
  play.letGo(Key::W);
  play.press(Key::C);
  play.world.runFor(0.2);
  EXPECT_FALSE(motor().crouch);
  EXPECT_GT(capsule.height(), 1.75f);
}

TEST_F(Motor, ClimbsALadderAndLeavesItAtTheTop) {
  play.player().setPosition({-10, 0.05, 17});
  play.world.runFor(0.3);
  play.hold(Key::W);
  play.world.runFor(0.5);
  EXPECT_TRUE(play.player().get<LadderPlayer>()->latchedToLadder) << "walking into the ladder latches it";
  EXPECT_TRUE(motor().onLadder);
  // The roof's top is at 5.5 + 0.5 = 6, so 5.9 counts as arrived, and 240 frames bound the climb.
  // W stays held for another 0.3 s to carry the player off the ladder onto the roof.
  for (int frame = 0; frame < 240 && at().y < 5.9f; ++frame) play.world.runFrames(1);
  play.world.runFor(0.3);
  play.letGo(Key::W);
  play.world.runFor(0.5);
  EXPECT_GT(at().y, 5.9f) << "climbed onto the roof";
  EXPECT_FALSE(motor().onLadder);
  EXPECT_TRUE(motor().grounded);
  EXPECT_LT(motor().timeInAir, motor().fallDamage.fallLimit) << "climbing is no fall";
}

TEST(KillOnTouch, TheOfflinePlayerDiesWalkingIntoWaterOrAWallThatKills) {
  // The water is a trigger that lets the player in, the wall a solid box that stops it, and both
  // have to kill. The near side is at 4 - 0.5 = 3.5, which walking at about 6 a second reaches
  // well within 1.5 s.
  for (const bool water : {true, false}) {
    PlayerWorld play(
        fmt::format("Hazard: {{position: [0, 1, 4], components: {{BoxCollider: {{size: [6, 2, 1], isTrigger: {}}}, "
                    "KillPlayerIfTouch: {{}}}}}}\n",
                    water));
    play.player().add<SinglePlayerDamage>();
    play.world.runFor(0.3);
    ASSERT_EQ(findAll<SinglePlayerDamage>().size(), 1) << "alive before the walk";
    play.hold(Key::W);
    play.world.runFor(1.5);
    EXPECT_TRUE(findAll<SinglePlayerDamage>().empty())
        << (water ? "the water" : "the wall") << " left the player alive";
  }
}

}  // namespace
}  // namespace kelvard
