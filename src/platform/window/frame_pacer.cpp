#include "platform/window/frame_pacer.h"

#include <algorithm>

namespace kelvard {
namespace {

constexpr int kAssumedRefreshRate = 60;  // frames a second, where the display does not say

}  // namespace

double FramePacer::interval(int targetFrameRate, int refreshRate) {
  const int refresh = refreshRate > 0 ? refreshRate : kAssumedRefreshRate;
  const int rate = targetFrameRate > 0 ? std::min(targetFrameRate, refresh) : refresh;
  return 1.0 / rate;
}

FramePacer::Clock::time_point FramePacer::next(Clock::time_point now, double interval) {
  const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
  // Behind by more than a frame, the schedule starts again from now.
  due_ = std::max(due_ + step, now);
  return due_;
}

}  // namespace kelvard
