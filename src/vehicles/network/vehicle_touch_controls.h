#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace kelvard {

/// Puts away the on-screen controls that mean nothing in the vehicle the player sits in, and brings them back on foot;
/// the vehicle's own controls, such as its lamps, show only in a vehicle that has what they work.
class VehicleTouchControls final : public Component {
 public:
  std::vector<Ref<SceneObject>> hiddenInCars;  // cars and tanks
  std::vector<Ref<SceneObject>> hiddenInHelicopters;
  std::vector<Ref<SceneObject>> shownWithLamps;  // only in a car or tank with lamps to switch

  static void describe(Type<VehicleTouchControls>& type);

 private:
  void onFrame() override;

  int shownFor_ = -1;                             // the camera mode the controls were last set for; none yet
  const SceneObject* shownForVehicle_ = nullptr;  // only compared, never followed
};

/// Whether the vehicle has head lamps that its rider can switch.
bool hasLamps(const SceneObject& vehicle);

}  // namespace kelvard
