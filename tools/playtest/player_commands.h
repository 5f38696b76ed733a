#pragma once

#include "playtest/playthrough.h"

// The commands that act through the local player's body: aim, approach and fight.

namespace kelvard {

/// Turns the view onto the middle of the nearest one, through look input.
void aim(Playthrough& play, const Thing& thing);
/// Puts the player on free ground this far from the nearest one, facing it, with nothing in between.
void approach(Playthrough& play, const Thing& thing, float metres);
/// Plays for so many seconds beside the lines that follow: walks the navigation mesh to the nearest one, aims, fires
/// and reloads.
void fight(Playthrough& play, const Thing& thing, double seconds);

}  // namespace kelvard
