#include "vehicles/network/vehicle_touch_controls.h"

#include "platform/scene/type.h"
#include "vehicles/network/vehicle_detector.h"

namespace kelvard {

void VehicleTouchControls::describe(Type<VehicleTouchControls>& type) {
  type.field("hiddenInCars", &VehicleTouchControls::hiddenInCars)
      .field("hiddenInHelicopters", &VehicleTouchControls::hiddenInHelicopters);
}

void VehicleTouchControls::onFrame() {
  const Ref<VehicleDetector>& probe = VehicleDetector::instance.get();
  const CameraMode mode = probe ? probe->mode : CameraMode::FPS;
  // Only a change of seat moves the controls, so whatever else shows or hides them keeps its say.
  if (static_cast<int>(mode) == shownFor_) return;
  shownFor_ = static_cast<int>(mode);
  for (const Ref<SceneObject>& control : hiddenInCars) {
    if (control) control->setActive(mode != CameraMode::VehicleChase);
  }
  for (const Ref<SceneObject>& control : hiddenInHelicopters) {
    if (control && mode == CameraMode::HelicopterChase) control->setActive(false);
    if (control && mode == CameraMode::FPS) control->setActive(true);
  }
}

}  // namespace kelvard
