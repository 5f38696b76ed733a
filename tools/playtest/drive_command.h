#pragma once

#include "playtest/playthrough.h"

// The command that drives the player's car.

namespace kelvard {

/// Plays for so many seconds beside the lines that follow: steers the player's car along the track's route with the
/// on-screen stick's axes, lifting and braking before bends, and backs out of a wall.
void drive(Playthrough& play, double seconds);

}  // namespace kelvard
