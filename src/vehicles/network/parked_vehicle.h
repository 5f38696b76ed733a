#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

/// What a vehicle does about the world around it while it stands or is driven, shared by cars, tanks and helicopters.
///
/// Enemies steer round a vehicle nobody rides, through its `NavObstacle`; a ridden one lets them close in, so that
/// they can strike at it and be run over.
void keepEnemiesClearWhileParked(SceneObject& vehicle, bool driven);

/// A vehicle carries two healths: the networked one for rooms and the offline one for matches against the computer.
/// In a room the offline one goes.
void keepHealthOfThisMatch(SceneObject& vehicle);

}  // namespace kelvard
