#include "platform/content/registry.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/models/skidmarks.h"
#include "vehicles/network/player_sync.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_damage.h"
#include "vehicles/network/vehicle_detector.h"
#include "vehicles/network/vehicle_spawn.h"

namespace kelvard {

void registerVehicleComponents(Registry& registry) {
  registry.add<CarController, CarWheel, SkidmarkStrip, SkidmarksManager>();
  registry.add<PlayerSync, VehicleBehaviour, VehicleDamage, KillPlayerIfTouch, VehicleDetector, VehicleHandler,
               VehicleSpawn>();
}

}  // namespace kelvard
