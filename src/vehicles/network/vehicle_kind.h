#pragma once

#include <string>

#include "platform/scene/component.h"

namespace kelvard {

/// What a vehicle is, by the name the shop and the match know it by, and which one carries it.
struct VehicleKind {
  std::string name;
  Ref<SceneObject> actor;  // the vehicle that carries it, from its first frame

  static void describe(Type<VehicleKind>& type);
};

}  // namespace kelvard
