#pragma once

#include <vector>

#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kelvard {

class TankCamera;
class TankController;
class VehicleBehaviour;

/// A gauge's needle, which sweeps from its rest to its stop as the share grows.
void showOnNeedle(const Ref<Slider>& needle, float share);

/// The speed and engine gauges of the tank that the player drives, whichever tank that is at the time. The dashboard
/// learns of tanks as they spawn.
class TankGauges final : public Component {
 public:
  Ref<Slider> KMHNeedle, RPMNeedle;
  Ref<Text> speedText;     // the speed in figures
  float topSpeed = 60;     // km/h at the needle's stop
  Ref<SceneObject> panel;  // shown while a tank is driven

  static void describe(Type<TankGauges>& type);

 private:
  void onWake() override;
  void onFrame() override;

  std::vector<Ref<TankController>> tanks_;
};

/// The tank yard's two posts: at the gunner's tank, or in the older tank's seat. The tank left behind holds still
/// with its brakes on, and the yard's camera orbits the tank of the post.
class TankYardPosts final : public Component {
 public:
  Ref<TankController> gunner;
  Ref<VehicleBehaviour> olderTank;
  Ref<TankCamera> camera;
  Ref<SceneObject> gunnerControls;  // the gunner's dashboard, shown at that post only
  bool inOlderTank = false;

  static void describe(Type<TankYardPosts>& type);

  void TakeGunnersTank();
  void TakeOlderTank();

 private:
  void onFirstFrame() override;
  void hold(bool held);
};

}  // namespace kelvard
