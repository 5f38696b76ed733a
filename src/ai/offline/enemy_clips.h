#pragma once

#include <string>

#include "platform/animation/clip_state.h"

// The clip tables of an enemy, written per template: each entry names a clip of the figure's model.

namespace kelvard {

template <class T>
class Type;

/// A named clip with the way it plays.
struct Clip {
  std::string name;           // the lookup key: "Run", "React", "Reload"...
  std::string animationClip;  // the model's clip, which is also the state that plays it
  WrapMode wrapMode = WrapMode::Default;
  float speed = 1;

  static void describe(Type<Clip>& type);
};

/// A walk, with the speed at which its feet keep to the ground.
struct WalkClip : Clip {
  float walkSpeed = 1.2f;  // metres a second

  static void describe(Type<WalkClip>& type);
};

/// A strike, and how long after it starts the blow lands.
struct AttackClip : Clip {
  float secondsToDoAttack = 0.5f;

  static void describe(Type<AttackClip>& type);
};

}  // namespace kelvard
