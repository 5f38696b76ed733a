#pragma once

#include <chrono>

namespace kelvard {

/// Spaces frames at the lower of the display's refresh rate and the game's target rate, without drifting: a late
/// frame is not made up for by a burst of quick ones.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  /// Seconds between frames. A rate of 0 leaves the choice to the other; a refresh rate of 0 counts as 60.
  static double interval(int targetFrameRate, int refreshRate);

  /// When the next frame is due, having just finished one at `now`.
  Clock::time_point next(Clock::time_point now, double interval);

 private:
  Clock::time_point due_{};
};

}  // namespace kelvard
