#include "vehicles/network/vehicle_touch_controls.h"

#include "platform/scene/type.h"
#include "platform/ui/touch_controls.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/tank_controller.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_detector.h"

namespace kelvard {
namespace {

struct WeaponChoice {
  int count = 0, current = 0;
};

WeaponChoice weaponsOf(const SceneObject& vehicle) {
  if (const Ref<VehicleBehaviour> car = vehicle.get<VehicleBehaviour>())
    return {static_cast<int>(car->Weapons.size()), car->CurrentWeapon};
  if (const Ref<HelicopterBehaviour> helicopter = vehicle.get<HelicopterBehaviour>())
    return {static_cast<int>(helicopter->Weapons.size()), helicopter->CurrentWeapon};
  return {};
}

}  // namespace

void VehicleTouchControls::describe(Type<VehicleTouchControls>& type) {
  type.field("hiddenInCars", &VehicleTouchControls::hiddenInCars)
      .field("hiddenInHelicopters", &VehicleTouchControls::hiddenInHelicopters)
      .field("shownWithLamps", &VehicleTouchControls::shownWithLamps)
      .field("weaponSwitch", &VehicleTouchControls::weaponSwitch);
}

bool hasLamps(const SceneObject& vehicle) {
  if (const Ref<CarController> car = vehicle.get<CarController>()) return !car->lowBeamLights.empty();
  if (const Ref<TankController> tank = vehicle.get<TankController>()) return bool(tank->headLights);
  return false;
}

void VehicleTouchControls::onFirstFrame() {
  if (weaponSwitch) onFoot_ = weaponSwitch->key;
}

void VehicleTouchControls::onFrame() {
  const Ref<VehicleDetector>& probe = VehicleDetector::instance.get();
  const CameraMode mode = probe ? probe->mode : CameraMode::FPS;
  const SceneObject* vehicle =
      probe && probe->CurrentVehicle && mode != CameraMode::FPS ? &*probe->CurrentVehicle : nullptr;
  // Only a change of seat moves the controls, so whatever else shows or hides them keeps its say.
  if (static_cast<int>(mode) != shownFor_ || vehicle != shownForVehicle_) showFor(mode, vehicle);
  rekeyWeaponSwitch(vehicle);
}

void VehicleTouchControls::showFor(CameraMode mode, const SceneObject* vehicle) {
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
  // Put away in a vehicle of one weapon, and back only if it was put away here.
  const bool pointless = vehicle && weaponsOf(*vehicle).count <= 1;
  if (weaponSwitch && pointless != switchPutAway_) {
    weaponSwitch->object().setActive(!pointless);
    switchPutAway_ = pointless;
  }
}

// A vehicle takes its weapons by their numbers, so the switch holds the number of the one after the current. It is
// only rebound between presses, so that the key it holds down is the one it lets go.
void VehicleTouchControls::rekeyWeaponSwitch(const SceneObject* vehicle) {
  if (!weaponSwitch || weaponSwitch->isPressed()) return;
  if (!vehicle) {
    weaponSwitch->key = onFoot_;
    return;
  }
  const WeaponChoice weapons = weaponsOf(*vehicle);
  if (weapons.count > 1) weaponSwitch->key = keyAfter(Key::Digit1, (weapons.current + 1) % weapons.count);
}

}  // namespace kelvard
