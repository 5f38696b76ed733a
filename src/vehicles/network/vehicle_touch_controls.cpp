#include "vehicles/network/vehicle_touch_controls.h"

#include "platform/scene/type.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/tank_controller.h"
#include "vehicles/network/vehicle_detector.h"

namespace kelvard {

void VehicleTouchControls::describe(Type<VehicleTouchControls>& type) {
  type.field("hiddenInCars", &VehicleTouchControls::hiddenInCars)
      .field("hiddenInHelicopters", &VehicleTouchControls::hiddenInHelicopters)
      .field("shownWithLamps", &VehicleTouchControls::shownWithLamps);
}

bool hasLamps(const SceneObject& vehicle) {
  if (const Ref<CarController> car = vehicle.get<CarController>()) return !car->lowBeamLights.empty();
  if (const Ref<TankController> tank = vehicle.get<TankController>()) return bool(tank->headLights);
  return false;
}

void VehicleTouchControls::onFrame() {
  const Ref<VehicleDetector>& probe = VehicleDetector::instance.get();
  const CameraMode mode = probe ? probe->mode : CameraMode::FPS;
  const SceneObject* vehicle = probe && probe->CurrentVehicle ? &*probe->CurrentVehicle : nullptr;
  // Only a change of seat moves the controls, so whatever else shows or hides them keeps its say.
  if (static_cast<int>(mode) == shownFor_ && vehicle == shownForVehicle_) return;
  shownFor_ = static_cast<int>(mode);
  shownForVehicle_ = vehicle;
  for (const Ref<SceneObject>& control : hiddenInCars) {
    if (control) control->setActive(mode != CameraMode::VehicleChase);
  }
  for (const Ref<SceneObject>& control : hiddenInHelicopters) {
    if (control && mode == CameraMode::HelicopterChase) control->setActive(false);
    if (control && mode == CameraMode::FPS) control->setActive(true);
  }
  const bool lamps = mode == CameraMode::VehicleChase && vehicle && hasLamps(*vehicle);
  for (const Ref<SceneObject>& control : shownWithLamps) {
    if (control) control->setActive(lamps);
  }
}

}  // namespace kelvard
