#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace kelvard {

/// Puts away the on-screen controls that mean nothing in the vehicle the player sits in, and brings them back on foot.
class VehicleTouchControls final : public Component {
 public:
  std::vector<Ref<SceneObject>> hiddenInCars;  // cars and tanks
  std::vector<Ref<SceneObject>> hiddenInHelicopters;

  static void describe(Type<VehicleTouchControls>& type);

 private:
  void onFrame() override;

  int shownFor_ = -1;  // the camera mode the controls were last set for; none yet
};

}  // namespace kelvard
