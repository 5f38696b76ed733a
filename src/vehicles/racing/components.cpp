/*
 * Hands the racing component types to the content registry through a single function, grouped
 * roughly by the part of the game they serve.
 */
#include "platform/content/registry.h"
#include "vehicles/racing/ai_driver.h"
#include "vehicles/racing/car_kit.h"
#include "vehicles/racing/drift_assist.h"
#include "vehicles/racing/drift_manager.h"
#include "vehicles/racing/garage_store.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/paint_shop.h"
#include "vehicles/racing/parts_store.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/race_hud.h"
#include "vehicles/racing/race_start.h"
#include "vehicles/racing/track_selection.h"

namespace kelvard {

// The types travel as template arguments, so a new racing component needs both its header among
// the includes and its name in one of these lists.
void registerRacingComponents(Registry& registry) {
  registry.add<DriftManager, DriftCollision, RaycastSpot, LapsManager, CarLaps, Waypoint>();
  registry.add<p_Deadbody, AiWaypointsContainer, RandomColorManager, RandomCarNames, CarRandomColor>();
  registry.add<AiCarController, m_CarActivator, AiBrakeZone, CarCamera, CarSceneRegistry, DriftFeed, PlayerSpawnPoint,
               r_OffroadAISpawner, Speedometer, RacePause, TrackPerimeter>();
  // The spawner here is a type of its own beside r_OffroadAISpawner above, although the names
  // differ only in their ending; the other four make up the car kit.
  registry.add<r_OffroadAISpawner_driftold, VehicleController2017, VehicleAudio2017, SmoothFollow, SkidMarks>();
  registry.add<LevelSO, LevelSelectMenu, LevelManager, CalculateRoadLength>();
  registry.add<r_StoreItem, ShopAlert, r_Character, r_MenuCostume, ColorShopButton, ColorShop, LoadLevelBack>();
  registry.add<CarCustomization, CarCustomizationLoader, SetChildPosition, RotateCamers>();
  registry.add<DriftAssist>();
}

}  // namespace kelvard
