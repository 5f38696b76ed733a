#pragma once

#include <vector>

#include "platform/scene/type.h"
#include "platform/ui/text.h"
#include "vehicles/racing/car_kit.h"

namespace kelvard {

/// Shows the player car's speed in km/h, or that of the kit car when it names one, in its miles an hour.
class Speedometer final : public Component {
 public:
  Ref<Text> label;
  Ref<VehicleController2017> kitCar;

  static void describe(Type<Speedometer>& type);

 private:
  void onFrame() override;
};

/// The race's pause panel: stops the clock while it is open; restart and leave close it first. The readouts and the
/// driving controls make way while it is open, so that the car stands clear beside the panel.
class RacePause final : public Component {
 public:
  Ref<SceneObject> panel;
  std::vector<Ref<SceneObject>> hiddenWhilePaused;

  void Pause();
  void Resume();
  void Restart();
  void Leave();

  static void describe(Type<RacePause>& type);

 private:
  void onFrame() override;
  void onDestroy() override;
  void showPanel(bool shown);
};

/// The track's bounds, a trigger round it: a car that leaves them is put back on the route at its nearest point,
/// facing along it, at rest.
class TrackPerimeter final : public Component {
 public:
  static void describe(Type<TrackPerimeter>&) {}

 private:
  void onTriggerExit(Collider& other) override;
};

}  // namespace kelvard
