#pragma once

#include <cstdio>
#include <string>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "platform/input/input.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/network/idle_proximity_scanner.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {

/// A long concrete floor and a vehicle on it, driven offline with the keys a player uses.
class VehicleWorld {
 public:
  explicit VehicleWorld(const std::string& vehicle = "vehicles/Jeep", const std::string& ground = kFlat) {
    world.build(ground + "\nCar: {use: " + vehicle + ", position: [0, 0.1, 0]}\n");
    // Handling is measured awake: nothing here carries the player's marker that would wake a parked vehicle.
    if (Ref<IdleProximityScanner> sleep = car().get<IdleProximityScanner>()) sleep->setEnabled(false);
    world.runFor(2);
  }

  static constexpr const char* kFlat =
      "Ground: {position: [0, -0.5, 500], tag: Concrete, components: {BoxCollider: {size: [600, 1, 1400]}}}";

  SceneObject& car() const { return world.object("Car"); }
  CarController& controller() const { return world.get<CarController>("Car"); }
  VehicleBehaviour& behaviour() const { return world.get<VehicleBehaviour>("Car"); }
  RigidBody& body() const { return world.get<RigidBody>("Car"); }
  float kmh() const { return length(body().velocity()) * 3.6f; }
  float forwardKmh() const { return dot(body().velocity(), car().forward()) * 3.6f; }

  /// Seats an unseen driver and starts the engine at once.
  void getIn() {
    behaviour().IsBeingDriven = true;
    if (Ref<CarController> car = this->car().get<CarController>()) car->StartEngine(true);
    world.runFrames(2);
  }
  void hold(Key key) { input().post(KeyEvent{key, true}); }
  void letGo(Key key) { input().post(KeyEvent{key, false}); }
  /// Runs until `done` holds or the time is up; the seconds it took.
  template <class Done>
  float runUntil(float limit, Done done) {
    int frames = 0;
    while (frames < static_cast<int>(limit * 60) && !done()) {
      world.runFrames(1);
      ++frames;
    }
    return static_cast<float>(frames) / 60;
  }

  TestWorld world{{.registry = gameRegistry()}};
};

/// A measured figure, printed so that tuning can be read off a test run.
inline void report(const char* figure, float value, const char* unit) {
  std::printf("[ figure   ] %s: %.2f %s\n", figure, value, unit);
}

}  // namespace kelvard
