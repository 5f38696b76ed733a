/*
 * Plays clips on a ClipPlayer through simulated time, in the last case by way of an Animator, and
 * reads the resulting pose from the scene objects. The shared figure has clips that put leg and
 * arm at telling x positions, such as 4 for Walk and 9 for Reload on the leg, so a pose shows
 * which clip wrote it. Each case sets up the player or its states, advances the world and then
 * compares positions or angles.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/test_world.h"
#include "platform/animation/animator.h"

namespace kelvard {
namespace {

class Clips : public testing::Test {
 protected:
  Clips() {
    // The Animator starts disabled so that it does not choose clips while a test plays them on the
    // ClipPlayer directly.
    world.build(R"(
      Figure:
        children: {Leg: {}, Chest: {children: {Arm: {}}}, Lamp: {active: false}}
        components:
          ClipPlayer:
            clip: Idle
            wrapMode: Loop
            keyframes:
              Idle: [{path: Leg, keys: [[0, 0, 0, 0], [1, 0, 0, 0]]}]
              Walk: [{path: Leg, keys: [[0, 4, 0, 0], [1, 4, 1, 0]]}, {path: Chest/Arm, keys: [[0, 2, 0, 0]]}]
              Reload: [{path: Leg, keys: [[0, 9, 0, 0]]}, {path: Chest/Arm, keys: [[0, 10, 0, 0], [1, 10, 1, 0]]}]
              Turn: [{path: Leg, channel: Rotation, keys: [[0, 0, 350, 0], [1, 0, 30, 0]]}]
          Animator:
            enabled: false
            states:
              - {name: Rest, clip: Idle, loop: true}
              - {name: Busy, clip: Reload, trigger: go, next: Rest, onEnter: {object: Lamp, call: setActive, argument: true}})");
  }

  ClipPlayer& player() { return world.get<ClipPlayer>("Figure"); }
  Vec3 leg() { return world.object("Figure/Leg").localPosition(); }
  Vec3 arm() { return world.object("Figure/Chest/Arm").localPosition(); }

  TestWorld world;
};

TEST_F(Clips, CrossFadesUnderAnUpperBodyLayer) {
  ClipState& reload = *player().state("Reload");
  reload.layer = 4;
  reload.wrapMode = WrapMode::Once;
  reload.addMixingRoot(world.object("Figure/Chest"));
  player().play("Reload");
  for (int frame = 0; frame < 15; ++frame) {
    // Asked for again on each frame, the fade must go on and not restart: 15 frames are 0.25 s,
    // half of the fade, so the leg is midway between 0 and 4.
    player().crossFade("Walk", 0.5f);
    world.runFrames(1);
  }
  EXPECT_NEAR(leg().x, 2, 0.01) << "half way from Idle to Walk, and untouched by Reload";
  EXPECT_NEAR(arm().x, 10, 0.01);

  // After 1.5 s in all, Reload has passed its one second, and Walk is 0.5 s into its second round.
  world.runFor(1.25);
  EXPECT_FALSE(player().isPlaying("Reload") || player().isPlaying("Idle"));
  EXPECT_NEAR(arm().x, 2, 0.01) << "given back to the lower layer";
  EXPECT_NEAR(leg().y, 0.5, 0.01) << "looping";

  player().play("Idle");
  world.runFrames(1);
  EXPECT_EQ(arm(), Vec3()) << "no clip moves it any more";
}

TEST_F(Clips, WrapModesAndSpeedDecideWhereAClipIsAfterItsEnd) {
  using enum WrapMode;
  // In 0.5 s at speed 2.5 the clip time reaches 1.25. Turn goes from 350 to 30 the short way, 40
  // degrees through 0, so Loop is at 0.25 (350 + 10, which is 0), PingPong is back at 0.75 (350 +
  // 30, which is 20), and the other two hold the end.
  for (const auto& [mode, yaw, playing] :
       {std::tuple(Once, 30, false), {Loop, 0, true}, {PingPong, 20, true}, {ClampForever, 30, true}}) {
    player().stop();
    player().state("Turn")->wrapMode = mode;
    player().state("Turn")->speed = 2.5f;
    player().play("Turn");
    world.runFor(0.5);
    EXPECT_NEAR(deltaAngle(0, world.object("Figure/Leg").localEulerAngles().y), yaw, 0.2) << static_cast<int>(mode);
    EXPECT_EQ(player().isPlaying("Turn"), playing) << static_cast<int>(mode);
  }
  EXPECT_FALSE(player().play("Missing"));
}

TEST_F(Clips, QueuedClipsFollowEachOtherAndTheLastPoseStays) {
  player().wrapMode = WrapMode::Once;
  player().stop();
  // At speed 2 Walk lasts 0.5 s, so it still poses the leg at 0.3 s, and Reload has taken over by
  // 0.6 s.
  player().crossFadeQueued("Walk", 0.1f)->speed = 2;
  player().crossFadeQueued("Reload", 0.1f);
  world.runFor(0.3);
  EXPECT_NEAR(leg().x, 4, 0.01);
  world.runFor(0.3);
  EXPECT_NEAR(leg().x, 9, 0.01);
  world.runFor(2);
  EXPECT_FALSE(player().isPlaying());
  EXPECT_EQ(arm(), Vec3(10, 1, 0));
}

TEST_F(Clips, ATriggerEntersAStateRunsItsBehaviourAndReturns) {
  Animator& animator = world.get<Animator>("Figure");
  animator.setEnabled(true);
  world.runFrames(2);
  EXPECT_EQ(animator.currentState(), "Rest");
  animator.setTrigger("go");
  world.runFor(0.5);
  EXPECT_TRUE(world.object("Figure/Lamp").isActive());
  EXPECT_NEAR(arm().y, 0.5, 0.01);
  // Now 1.1 s have passed since the trigger, so the one-second Reload is over and its next entry
  // applies.
  world.runFor(0.6);
  EXPECT_EQ(animator.currentState(), "Rest");
}

}  // namespace
}  // namespace kelvard
