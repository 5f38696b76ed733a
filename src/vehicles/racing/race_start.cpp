/*
 * Puts the player's car and its opponents on the grid, follows the player with the camera and
 * reports slides to the drift manager. loadPlayer makes the player's car, but only the spawn
 * point's first frame hands it over, when RegisterPlayer gives it to the registry, which the
 * speedometer reads, and to the camera. Both opponent spawners build their car through
 * spawnOpponent and give it back its control on each physics step. DriftFeed tests its car on each
 * frame and passes the result to the DriftManager it found.
 */
#include "vehicles/racing/race_start.h"

#include <cmath>

#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/physics/rigid_body.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/ai_driver.h"
#include "vehicles/racing/drift_manager.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/racing_keys.h"

namespace kelvard {
namespace {

// A full round takes 360 / 12 = 30 seconds.
constexpr float kCinematicTurn = 12;  // degrees a second round the finished car
constexpr float kSlideShowsFrom = 5;  // metres a second
// A car slides when it moves sideways this fast, and by this part of its forward speed: 0.15 is about 9 degrees.
constexpr float kSlideSpeed = 20;    // km/h below which nothing counts
constexpr float kSlideSideways = 1;  // metres a second
constexpr float kSlideRatio = 0.15f;

/// The race car wears the parts chosen for it in the garage: each slot's part 1 is the model's own node.
void fitChosenParts(SceneObject& car, const std::string& name) {
  // The keys are those that r_MenuCostume saves under. Only a stored 1 shows the node; 0, 2 or
  // more hide it, and a car without the node is skipped.
  const std::pair<const char*, const char*> slots[] = {{"_Head", "Spoiler"}, {"_Body", "Scoop"}, {"_Legs", "Splitter"}};
  for (const auto& [slot, node] : slots)
    if (Ref<SceneObject> part = car.find(std::string("**/") + node))
      part->setActive(preferences().getInt(racing_keys::partChosen(name, slot)) == 1);
}

/// One opponent from a random template at the spawner's place, switched to computer driving along the route from
/// route point `from`, under the spawner; none without templates.
Ref<CarController> spawnOpponent(SceneObject& spawner, const std::vector<Template>& templates,
                                 const Ref<AiWaypointsContainer>& route, int from) {
  if (templates.empty()) return {};
  const Template& chosen = dice().pick(templates);
  if (network().inRoom()) return {};  // races are offline
  // A template needs a CarController from the start, and an AiCarController by the time OnAI has
  // returned, since both are used directly below.
  const Ref<SceneObject> car = instantiate(chosen, {.position = spawner.position(), .rotation = spawner.rotation()});
  car->setTag(std::string(kOpponentTag));
  const Ref<CarController> controller = car->get<CarController>();
  controller->wheelTypeChoise = WheelType::AWD;
  controller->StartEngine(true);
  Ref<m_CarActivator> activator = car->get<m_CarActivator>();
  if (!activator) activator = car->add<m_CarActivator>();
  activator->OnAI();
  const Ref<AiCarController> driver = car->get<AiCarController>();
  driver->_AIType = AIType::FollowWaypoints;
  driver->waypointsContainer = route;
  driver->currentWaypoint = from;
  car->setParent(spawner);
  return controller;
}

/// An opponent whose control was switched off elsewhere gets it back.
void keepControl(const Ref<CarController>& car) {
  if (car && !car->canControl) car->canControl = true;
}

}  // namespace

void CarCamera::describe(Type<CarCamera>& type) {
  type.state("target", &CarCamera::target)
      .state("cameraMode", &CarCamera::cameraMode)
      .state("canChangeCamera", &CarCamera::canChangeCamera)
      .field("distance", &CarCamera::distance)
      .field("height", &CarCamera::height)
      .field("lookHeight", &CarCamera::lookHeight)
      .field("turnLag", &CarCamera::turnLag)
      .field("followTime", &CarCamera::followTime)
      .field("slideShown", &CarCamera::slideShown)
      .method("ChangeCamera", &CarCamera::ChangeCamera);
}

// Swaps the chase view and the top view; from the cinematic mode it would go to the chase view,
// which is why the finish clears canChangeCamera.
void CarCamera::ChangeCamera() {
  if (!canChangeCamera) return;
  cameraMode = cameraMode == CameraMode::TPS ? CameraMode::TOP : CameraMode::TPS;
}

void CarCamera::afterFrame() {
  if (TouchInput::wasPressed(Key::C)) ChangeCamera();
  if (!target) return;
  const Vec3 car = target->position();
  // Behind where the car goes rather than where it points, so that a slide shows its side.
  Vec3 forward = normalized(horizontal(target->forward()));
  if (const Ref<RigidBody> body = target->get<RigidBody>()) {
    const Vec3 going = horizontal(body->velocity());
    // Slow movement gives no steady direction, and a car rolling backwards would swing the camera
    // round to its front, so both keep to where the car points. slideShown is the share of the
    // turn: 0 follows the nose, 1 the movement.
    if (length(going) > kSlideShowsFrom && dot(going, forward) > 0)
      forward = normalized(lerp(forward, normalized(going), slideShown));
  }
  // A car pointing straight up or down has no usable direction on the ground, so the last heading
  // stays. With a turnLag of 5, a frame of 0.02 s turns a tenth of the way; the clamp stops a long
  // frame from turning past the goal.
  if (lengthSquared(forward) > 0.5f) heading_ = normalized(slerp(heading_, forward, clamp01(turnLag * frameTime())));
  Vec3 wanted;
  if (cameraMode == CameraMode::CINEMATIC) {
    orbit_ += kCinematicTurn * frameTime();
    // Starts from behind the car and turns that offset by the growing angle, at 1.3 times the
    // chase distance: 7.8 for a distance of 6.
    wanted = car + fromEuler({0, orbit_, 0}) * (-heading_ * distance * 1.3f) + kUp * height;
  } else if (cameraMode == CameraMode::TOP) {
    // Fixed offsets: distance and height play no part in the top view.
    wanted = car - heading_ * 4.f + kUp * 18.f;
  } else {
    wanted = car - heading_ * distance + kUp * height;
  }
  // More than four chase distances away, over 24 for a distance of 6, the camera jumps instead of
  // gliding across the track, as when the target is new or has been moved. The name is qualified
  // because the member distance hides the function.
  const bool far = distance * 4 < kelvard::distance(object().position(), wanted);
  object().setPosition(far ? wanted : smoothDamp(object().position(), wanted, velocity_, followTime, frameTime()));
  object().lookAt(car + kUp * lookHeight);
}

void CarSceneRegistry::describe(Type<CarSceneRegistry>& type) {
  type.state("activePlayer", &CarSceneRegistry::activePlayer);
}

// Works without a registry or a camera: the control is set in any case, and whichever of the two
// exists is told about the car.
void CarSceneRegistry::RegisterPlayer(CarController& car, bool controllable) {
  if (instance && *instance) (*instance)->activePlayer = car;
  car.canControl = controllable;
  if (CarCamera::instance && *CarCamera::instance) (*CarCamera::instance)->target = car.object();
}

void DriftFeed::describe(Type<DriftFeed>& type) {
  type.field("car", &DriftFeed::car)
      .state("manager", &DriftFeed::manager)
      .field("raycastSpot", &DriftFeed::raycastSpot)
      .state("useDriftManager", &DriftFeed::useDriftManager);
}

void DriftFeed::onFirstFrame() {
  if (!car) car = get<CarController>();
  const Ref<AiCarController> driver = get<AiCarController>();
  // Also guards car: with none this is false, so onFrame returns before it uses the pointer. A car
  // steered by an enabled computer driver never feeds the drift score from here.
  useDriftManager = car && get<DriftCollision>() && !(driver && driver->isEnabled());
  manager = findFirst<DriftManager>();
  if (!raycastSpot)
    if (Ref<RaycastSpot> spot = inChildren<RaycastSpot>(Inactive::Include)) raycastSpot = spot->object();
}

void DriftFeed::onFrame() {
  // Asked again on each frame, because the opponent tag or a driver switched on later also rules
  // the car out.
  if (!useDriftManager || drivenByComputer(object())) return;
  if (!manager) {
    useDriftManager = false;
    return;
  }
  if (!car->canControl) return;
  const bool sliding = car->driftingNow || slidesSideways();
  manager->raycastSpot = raycastSpot;
  manager->isDriftingTemp = sliding;
  manager->speed = car->speed;
  // StartDrfit is called on each sliding frame, but StopDrift only on the first frame after a
  // slide; sliding_ remembers the frame before.
  if (sliding) {
    manager->StartDrfit();
  } else if (sliding_) {
    manager->StopDrift();
  }
  sliding_ = sliding;
}

bool DriftFeed::slidesSideways() const {
  if (!car->rigid || std::abs(car->speed) < kSlideSpeed) return false;
  const Vec3 velocity = car->rigid->velocity();
  const float sideways = std::abs(dot(velocity, object().right()));
  const float forward = std::abs(dot(velocity, object().forward()));
  return sideways > kSlideSideways && sideways > kSlideRatio * forward;
}

void DriftFeed::onDestroy() {
  // Only a car that was feeding the manager clears its flags, so an opponent that goes away does
  // not end the player's drift.
  if (!useDriftManager || !manager) return;
  manager->isDrifting = false;
  manager->isDriftingTemp = false;
}

void PlayerSpawnPoint::describe(Type<PlayerSpawnPoint>& type) {
  type.state("player", &PlayerSpawnPoint::player).field("defaultCar", &PlayerSpawnPoint::defaultCar);
}

// The default car is used only when no name is stored. A stored name that matches no template is
// logged and gives an empty template, on which loadPlayer makes no car.
Template PlayerSpawnPoint::GetPlayer() const {
  const std::string name = preferences().getString(racing_keys::SelectedCar);
  if (name.empty()) return defaultCar;
  const Template found = Template::find("racing/cars/" + name);
  if (!found) logError("Cant find player [{}]", name);
  return found;
}

void PlayerSpawnPoint::loadPlayer() {
  const Template chosen = GetPlayer();
  if (!chosen) return;
  const Ref<SceneObject> car = instantiate(chosen, {.position = object().position(), .rotation = object().rotation()});
  player = car->get<CarController>();
  player->externalController = false;
  // Falls back to the template's name, so that a default car also finds the paint and parts saved
  // for it.
  const std::string name = preferences().getString(racing_keys::SelectedCar, chosen.name());
  paintCar(*car, carPaint(name));
  fitChosenParts(*car, name);
  // The referee lists cars as they first run; the player's joins on this spawn point's first frame, after the
  // opponents made before it on the grid, so that the order at the start is the grid's.
  if (Ref<CarLaps> laps = car->get<CarLaps>()) laps->setEnabled(false);
  if (DriftManager::instance && *DriftManager::instance)
    if (Ref<RaycastSpot> spot = car->inChildren<RaycastSpot>(Inactive::Include))
      (*DriftManager::instance)->raycastSpot = spot->object();
}

// Needs loadPlayer to have run; without a car it does nothing. The lap counter was switched off
// there and is switched on here, before the car gets its control and its engine.
void PlayerSpawnPoint::onFirstFrame() {
  if (!player) return;
  if (Ref<CarLaps> laps = player->get<CarLaps>()) laps->setEnabled(true);
  CarSceneRegistry::RegisterPlayer(*player, true);
  player->StartEngine(true);
}

void r_OffroadAISpawner::describe(Type<r_OffroadAISpawner>& type) {
  type.field("spawningVehicles", &r_OffroadAISpawner::spawningVehicles)
      .field("m_Container", &r_OffroadAISpawner::m_Container)
      .field("m_SpawnPoint", &r_OffroadAISpawner::m_SpawnPoint)
      .field("pace", &r_OffroadAISpawner::pace);
}

void r_OffroadAISpawner::onFirstFrame() {
  m_SpawnedAI = spawnOpponent(object(), spawningVehicles, m_Container, m_SpawnPoint);
  if (!m_SpawnedAI) return;
  m_SpawnedAI->get<AiCarController>()->pace = pace;
  // CarRandomColor does its work on being switched on: this is what paints and names the opponent.
  if (Ref<CarRandomColor> colour = m_SpawnedAI->get<CarRandomColor>()) colour->setEnabled(true);
}

// Repeated on each step, so control taken away elsewhere lasts no longer than until the next one.
// Does nothing when no car was made.
void r_OffroadAISpawner::onPhysicsStep() { keepControl(m_SpawnedAI); }

void r_OffroadAISpawner_driftold::describe(Type<r_OffroadAISpawner_driftold>& type) {
  type.field("spawningVehicles", &r_OffroadAISpawner_driftold::spawningVehicles)
      .field("m_AIMaxSpeed", &r_OffroadAISpawner_driftold::m_AIMaxSpeed)
      .state("rcp", &r_OffroadAISpawner_driftold::rcp)
      .field("m_Container", &r_OffroadAISpawner_driftold::m_Container)
      .field("m_SpawnPoint", &r_OffroadAISpawner_driftold::m_SpawnPoint);
}

void r_OffroadAISpawner_driftold::onFirstFrame() {
  m_SpawnedAI = spawnOpponent(object(), spawningVehicles, m_Container, m_SpawnPoint);
  if (!m_SpawnedAI) return;
  // This spawner limits the car's top speed, where r_OffroadAISpawner sets the driver's pace.
  m_SpawnedAI->maxspeed = m_AIMaxSpeed;
  if (Ref<DriftFeed> feed = m_SpawnedAI->get<DriftFeed>()) feed->useDriftManager = false;
  if (Ref<CarRandomColor> colour = m_SpawnedAI->get<CarRandomColor>()) colour->setEnabled(true);
  // Looked up on the car just made, so rcp stays null when the template has no such node.
  rcp = m_SpawnedAI->object().find("Raycast Spot");
  if (rcp) rcp->setActive(false);
}

void r_OffroadAISpawner_driftold::onPhysicsStep() { keepControl(m_SpawnedAI); }

}  // namespace kelvard
