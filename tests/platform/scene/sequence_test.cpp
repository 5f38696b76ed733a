/*
 * Runs coroutines on a probe and counts their steps in ticks, to check which clock a wait follows
 * and what ends a sequence: stopping, hiding or destroying its host, or a failure inside it.
 */
#include <gmock/gmock.h>

#include "platform/scene/probe.h"

namespace kelvard {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Sequences : public testing::Test {
 protected:
  Sequences() { world.build("A: {components: {Probe: }}"); }
  Probe& host() { return world.get<Probe>("A"); }

  // Never ends by itself. It ticks before it waits, so one tick comes at once when it is started.
  TimedSequence count(Wait wait, std::function<void()> eachTime = {}) {
    for (;;) {
      ++ticks;
      if (eachTime) eachTime();
      co_await wait;
    }
  }

  TimedSequence pause(float duration, bool thenThrow = false) {
    co_await seconds(duration);
    if (thenThrow) throw std::runtime_error("broken");
  }

  TimedSequence outer(bool innerThrows) {
    co_await host().start(pause(0.5f));
    ticks = 1;
    co_await pause(0.5f, innerThrows);
    ticks = 2;
  }

  TestWorld world{withProbes()};
  int ticks = 0;
};

TEST_F(Sequences, EachWaitFollowsItsOwnClock) {
  // At half speed two real seconds are one second of game time: waits of 0.25 s give 4 ticks by
  // game time and 8 by real time. The 50 physics steps also belong to that one game second, and
  // may be off by one, as the comparison passed as tolerance is 1 for them and 0 for the rest.
  setTimeScale(0.5f);
  const std::pair<Wait, int> ticksInTwoRealSeconds[] = {{seconds(0.25), 4},  {realSeconds(0.25), 8},
                                                        {seconds(0), 120},   {nextFrame(), 120},
                                                        {endOfFrame(), 120}, {nextPhysicsStep(), 50}};
  for (const auto& [wait, expected] : ticksInTwoRealSeconds) {
    ticks = -1;  // The first tick comes at the start.
    RunningSequence run = host().start(count(wait));
    world.runFor(2);
    EXPECT_NEAR(ticks, expected, wait.kind == Wait::Kind::PhysicsStep) << "kind " << static_cast<int>(wait.kind);
    run.stop();
  }
}

TEST_F(Sequences, GoOnWhenSwitchedOffButEndForGoodWhenTheObjectIsHidden) {
  const RunningSequence run = host().start(count(nextFrame()));
  host().setEnabled(false);
  world.runFrames(2);
  // One tick at the start and two frames make 3.
  EXPECT_EQ(ticks, 3);

  host().object().setActive(false);
  host().object().setActive(true);
  world.runFrames(2);
  EXPECT_EQ(ticks, 3);
  EXPECT_FALSE(run.isRunning());
}

TEST_F(Sequences, MayDestroyTheirOwnHost) {
  host().start(count(nextFrame(), [this] {
    if (ticks == 2) destroyNow(host().object());
  }));
  world.runFrames(5);
  EXPECT_EQ(ticks, 2);
}

TEST_F(Sequences, WaitForOthersAndEndWithTheirFailure) {
  // The two pauses end at 0.5 s and 1 s, so ticks is 1 at 0.75 s and 2 at 1.25 s. In the second
  // run the inner throw skips the last step, leaves ticks at 1 and is reported once.
  host().start(outer(false));
  world.runFor(0.75);
  EXPECT_EQ(ticks, 1);
  world.runFor(0.5);
  EXPECT_EQ(ticks, 2);

  host().start(outer(true));
  world.runFor(1.5);
  EXPECT_EQ(ticks, 1);
  EXPECT_THAT(world.takeErrors(), ElementsAre(HasSubstr("Probe on A: broken")));
}

TEST_F(Sequences, DelayedCallsRepeatOnHiddenObjectsUntilCancelled) {
  host().reactions["Ping"] = [this](Probe&) { ++ticks; };
  host().callLater("Ping", 1, 0.5f);
  host().object().setActive(false);
  // Calls fall at 1, 1.5 and 2 s, which makes 3 by 2.1 s. Unlike a sequence, they go on while the
  // object is hidden.
  world.runFor(2.1);
  EXPECT_EQ(ticks, 3);
  host().cancelCalls("Ping");
  world.runFor(1);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace kelvard
