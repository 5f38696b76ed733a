#pragma once

#include <deque>
#include <optional>

#include "platform/math/rotation.h"

namespace kelvard {

/// Where another client's body is shown. The owner stamps each place it streams with the clock that all clients share;
/// the copy plays those places back as far behind that clock as the latest of them lately took to arrive, plus the gap
/// between two of them, so that there is nearly always a later place to move towards, and a lost or late update does
/// not make it stop and lurch. That lag changes only slowly, so the pace hardly does. Past the latest place it carries
/// on at the last speed for a short while.
class RemoteMotion {
 public:
  struct Pose {
    Vec3 position;
    Quat rotation;
  };

  float margin = 0.02f;        // seconds kept in hand beyond the lateness and the gap
  float lagChange = 0.025f;    // seconds that the lag may change by in a second
  float longestGuess = 0.25f;  // seconds that it carries on past the latest place
  float jump = 4;              // metres between two places that are a teleport, not a walk

  /// A place as the owner sent it, arriving `now`; one older than the latest is dropped.
  void note(double sentAt, double now, Pose pose);
  /// Once a frame. Nothing before the first place has come.
  std::optional<Pose> at(double now);

 private:
  struct Stamped {
    double time;
    Pose pose;
  };

  struct Arrival {
    double time, lateness;
  };

  double wantedLag() const;
  Pose guessPast(const Stamped& last, double shown) const;

  std::deque<Stamped> places_;    // oldest first
  std::deque<Arrival> arrivals_;  // of the last second
  double gap_ = 0.05;             // seconds between two places
  std::optional<double> lag_;     // seconds behind the shared clock that it shows
  double lastFrame_ = 0;
};

}  // namespace kelvard
