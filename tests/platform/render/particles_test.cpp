/*
 * Runs a single burst beside a looping emitter and counts their live particles, first after they
 * have died out and then after the burst is started again, by play() and by switching its object
 * off and on.
 */
#include <gtest/gtest.h>

#include "fixtures/test_world.h"
#include "platform/render/particle_system.h"

namespace kelvard {
namespace {

TEST(Particles, ABurstThatHasDiedOutPlaysAgainAndALoopGoesOn) {
  TestWorld world;
  world.build(R"(
Once: {components: {ParticleSystem: {burst: 4, duration: 0.1, lifetime: [0.2, 0.2]}}}
Looping: {components: {ParticleSystem: {loop: true, rate: 40, duration: 0.1, lifetime: [0.2, 0.2]}}}
)");
  world.runFrames(1);
  auto& once = world.get<ParticleSystem>("Once");
  auto& looping = world.get<ParticleSystem>("Looping");
  EXPECT_EQ(once.particleCount(), 4);
  // A second is far longer than the 0.1 s of emission and 0.2 s of life, so whatever the loop
  // still shows was thrown recently.
  world.runFor(1);
  EXPECT_EQ(once.particleCount(), 0);
  EXPECT_GT(looping.particleCount(), 0) << "a loop throws on for ever";

  once.play();
  world.runFrames(1);
  EXPECT_EQ(once.particleCount(), 4) << "a burst played again after its particles have died out";
  once.object().setActive(false);
  once.object().setActive(true);
  world.runFrames(1);
  EXPECT_EQ(once.particleCount(), 4) << "a burst on waking again";
}

}  // namespace
}  // namespace kelvard
