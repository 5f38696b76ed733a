/*
 * The vehicle component types are made known to a Registry by one function, which names them as
 * template arguments and touches nothing but the registry passed in.
 */
#include "platform/content/registry.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/models/gun_turret.h"
#include "vehicles/models/helicopter_controller.h"
#include "vehicles/models/skidmarks.h"
#include "vehicles/models/tank_body_controller.h"
#include "vehicles/models/tank_camera.h"
#include "vehicles/models/tank_cannon.h"
#include "vehicles/models/tank_controller.h"
#include "vehicles/models/tank_yard.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/idle_proximity_scanner.h"
#include "vehicles/network/moving_platform.h"
#include "vehicles/network/player_sync.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_damage.h"
#include "vehicles/network/vehicle_detector.h"
#include "vehicles/network/vehicle_shop.h"
#include "vehicles/network/vehicle_spawn.h"
#include "vehicles/network/vehicle_touch_controls.h"
#include "vehicles/network/vehicle_utilities.h"

namespace kelvard {

// A new component needs both its header above and its name in one of these lists. Several types,
// such as TankWheel and KillPlayerIfTouch, have no header of their own name here, so an include
// that looks unneeded may be the one that declares them.
void registerVehicleComponents(Registry& registry) {
  registry.add<CarController, CarWheel, SkidmarkStrip, SkidmarksManager, TankController, TankWheel, HeliRotorController,
               ControlPanel, HelicopterController>();
  registry.add<PlayerSync, VehicleBehaviour, VehicleDamage, KillPlayerIfTouch, VehicleDetector, VehicleHandler,
               VehicleSpawn, HelicopterBehaviour, VehicleTouchControls, MovingPlatform, IdleProximityScanner,
               IdleProxymityScannerTarget, BuyVehicleMenu, BuyVehicleButton>();
  registry.add<TankCannon, TankCamera, TankGunCamera, TankDashboardButton, TankGunController, TankBodyController>();
  // The type names have to match their declarations letter for letter, unusual spellings included.
  registry.add<VehicleCollisionLayerControl, TeamTextureSwitcher, r_mapTestStunts>();
  registry.add<TankGauges, TankYardPosts, Checkpoint>();
}

}  // namespace kelvard
