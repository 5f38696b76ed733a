#pragma once

#include <chrono>
#include <cstdint>

#include "platform/math/random.h"

namespace kelvard {

inline constexpr float kPhysicsStep = 0.02f;  // seconds

/// The current application's clocks. Only its frame loop writes them, except for `scale`.
struct Clock {
  double game = 0;      // seconds since launch, following the time scale
  double real = 0;      // seconds since launch
  float delta = 0;      // game seconds that this frame lasts; the step, during a physics step
  float realDelta = 0;  // real seconds that this frame lasts
  float scale = 1;
  /// How far the frame lies beyond the last physics step, 0..1 of a step; for smoothing what physics moves.
  float stepFraction = 0;
  int64_t frame = 0;
  std::chrono::system_clock::time_point launch;
};

Clock& clocks();

inline float frameTime() { return clocks().delta; }
inline float realFrameTime() { return clocks().realDelta; }
inline float gameTime() { return static_cast<float>(clocks().game); }
inline double realTime() { return clocks().real; }
inline int64_t frameCount() { return clocks().frame; }
inline float timeScale() { return clocks().scale; }
inline void setTimeScale(float scale) { clocks().scale = std::max(scale, 0.0f); }

/// The date and time: that of the launch plus the real seconds since, so it is virtual where the frames are.
std::chrono::system_clock::time_point wallClock();
/// The local date and time as seconds since the start of year 1.
double localSeconds();

/// The current application's random numbers. What only shows in a picture uses a `Random` of its own.
Random& dice();

}  // namespace kelvard
