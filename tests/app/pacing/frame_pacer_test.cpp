#include "platform/window/frame_pacer.h"

#include <gtest/gtest.h>

namespace kelvard {
namespace {

using namespace std::chrono_literals;

TEST(FramePacer, RunsAtTheLowerOfTheTargetAndTheRefreshRate) {
  struct Case {
    int target, refresh;
    double framesPerSecond;
  };
  for (const Case& c :
       {Case{0, 60, 60}, Case{300, 60, 60}, Case{30, 60, 30}, Case{0, 144, 144}, Case{300, 0, 60}, Case{-5, 75, 75}}) {
    EXPECT_DOUBLE_EQ(FramePacer::interval(c.target, c.refresh), 1 / c.framesPerSecond)
        << "target " << c.target << " at " << c.refresh << " Hz";
  }
}

TEST(FramePacer, KeepsItsBeatAndDoesNotMakeUpForALateFrame) {
  FramePacer pacer;
  const FramePacer::Clock::time_point start{1s};
  const double interval = 0.01;
  EXPECT_EQ(pacer.next(start, interval), start) << "the first frame waits for nothing";
  // A quick frame waits for its beat, measured from the last beat rather than from when it finished.
  EXPECT_EQ(pacer.next(start + 2ms, interval), start + 10ms);
  EXPECT_EQ(pacer.next(start + 13ms, interval), start + 20ms);
  // After a hitch the beat starts again from now, with no burst of frames to catch up.
  EXPECT_EQ(pacer.next(start + 95ms, interval), start + 95ms);
  EXPECT_EQ(pacer.next(start + 96ms, interval), start + 105ms);
}

}  // namespace
}  // namespace kelvard
