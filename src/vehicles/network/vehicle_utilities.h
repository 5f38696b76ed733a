#pragma once

#include <vector>

#include "platform/content/model.h"
#include "platform/math/color.h"
#include "platform/physics/collider.h"
#include "vehicles/models/car_controller.h"

namespace kelvard {

class HelicopterBehaviour;
class VehicleBehaviour;

/// Lets a vehicle through the spawn barriers of its own side and stops it at the others': a barrier of its side that
/// lies just ahead of it, within what it covers in half a second, no longer touches it from then on.
class VehicleCollisionLayerControl final : public Component {
 public:
  static void describe(Type<VehicleCollisionLayerControl>& type);

 private:
  void onFrame() override;

  std::vector<Ref<Collider>> passes_;  // its own side's barriers, which it no longer touches
};

/// Paints a helicopter in its side's colours once it is switched on; a car or tank keeps its own.
class TeamTextureSwitcher final : public Component {
 public:
  Ref<VehicleBehaviour> vehicle;
  Ref<HelicopterBehaviour> heli;
  Asset<Texture> TeamA_Texture, TeamB_Texture;
  Color TeamA_Color{1, 1, 1, 1}, TeamB_Color{1, 1, 1, 1};

  static void describe(Type<TeamTextureSwitcher>& type);

 private:
  void onFrame() override;
};

/// The tuning of the stunt test ground, forced on the car it was handed each frame, for trying out a quick light car.
class r_mapTestStunts final : public Component {
 public:
  static inline Static<Ref<r_mapTestStunts>> instance;
  static inline Static<Ref<CarController>> myVehicle;
  float gearShiftingDelayReal = 0.35f;
  int m_MaxGear = 2;
  float m_MAXRPM = 6500;
  float m_MAXSPEED = 30;  // km/h
  float m_MaxEngineTorque = 4000;
  float m_maxEngineSoundPitch = 1.901f;
  float m_maxEngineSoundVolume = 1;

  static void describe(Type<r_mapTestStunts>& type);
  void SetupVehicle(Ref<CarController> vehicle);

 private:
  void onWake() override;
  void onFrame() override;
};

}  // namespace kelvard
