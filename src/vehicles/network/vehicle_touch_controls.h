#pragma once

#include <vector>

#include "platform/input/key.h"
#include "platform/scene/component.h"

namespace kelvard {

class TouchButton;
enum class CameraMode;

/// Puts away the on-screen controls that mean nothing in the vehicle the player sits in, and brings them back on foot;
/// the vehicle's own controls, such as its lamps, show only in a vehicle that has what they work.
class VehicleTouchControls final : public Component {
 public:
  std::vector<Ref<SceneObject>> hiddenInCars;  // cars and tanks
  std::vector<Ref<SceneObject>> hiddenInHelicopters;
  std::vector<Ref<SceneObject>> shownWithLamps;  // only in a car or tank with lamps to switch
  /// On foot it takes the next gun; in a vehicle of two weapons or more it takes the next of them, round to the
  /// first again, and in a vehicle of one it goes.
  Ref<TouchButton> weaponSwitch;

  static void describe(Type<VehicleTouchControls>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void showFor(CameraMode mode, const SceneObject* vehicle);
  void rekeyWeaponSwitch(const SceneObject* vehicle);

  int shownFor_ = -1;                             // the camera mode the controls were last set for; none yet
  const SceneObject* shownForVehicle_ = nullptr;  // only compared, never followed
  Key onFoot_ = Key::None;                        // the weapon switch's own key
  bool switchPutAway_ = false;
};

/// Whether the vehicle has head lamps that its rider can switch.
bool hasLamps(const SceneObject& vehicle);

}  // namespace kelvard
