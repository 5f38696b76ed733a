#pragma once

#include "playtest/playthrough.h"

// The command that drives the player's car.

namespace kelvard {

/// Plays for so many seconds beside the lines that follow: steers the player's car along the track's racing line with
/// the on-screen stick's axes, lifting and braking before bends, and backs out of a wall. `pace` is the share of the
/// racing line's speed that the driver dares: 1 is a clean lap, less a timid one. A drifting driver meets each bend
/// at a drift's speed, flicks the handbrake a second before it and holds the slide round it on throttle and wheel. On
/// the keys, it steers and works the pedals with the driving keys instead of the stick. A sloppy driver keeps to the
/// road's middle instead of the line, lifts early into the bends and brushes the wall once a lap.
struct DriveStyle {
  double pace = 1;
  bool drifting = false;
  bool onKeys = false;
  bool sloppy = false;
};
void drive(Playthrough& play, double seconds, const DriveStyle& style = {});

}  // namespace kelvard
