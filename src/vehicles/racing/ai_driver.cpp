/*
 * Drives a race car without a player, along a route's racing line or after a target. Each frame
 * refreshes the nearest target; each physics step works out a steering wish and a speed, corrects
 * them by rays cast at obstacles, turns them into pedals and hands them to the CarController.
 * Brake zones change the pedals through trigger events, and a car that hardly moves is backed out.
 * Nothing is driven until the car's canControl is set, which OnAI does.
 */
#include "vehicles/racing/ai_driver.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/race_start.h"

namespace kelvard {
namespace {

constexpr float kStuckSpeed = 5;      // km/h
// Measured on the same clock as kForwardAgainAt, so backing out lasts from the second second to
// the fourth, two seconds at most, unless kUnstuckSpeed ends it sooner.
constexpr float kReverseAfter = 2;    // seconds stuck
constexpr float kForwardAgainAt = 4;  // seconds stuck
constexpr float kUnstuckSpeed = 25;   // km/h
constexpr float kTurningRound = 12;   // km/h

}  // namespace

void AiCarController::describe(Type<AiCarController>& type) {
  type.field("carController", &AiCarController::carController)
      .field("waypointsContainer", &AiCarController::waypointsContainer)
      .field("currentWaypoint", &AiCarController::currentWaypoint)
      .field("targetChase", &AiCarController::targetChase)
      .field("targetTag", &AiCarController::targetTag)
      .field("_AIType", &AiCarController::_AIType)
      .field("wideRayLength", &AiCarController::wideRayLength)
      .field("tightRayLength", &AiCarController::tightRayLength)
      .field("sideRayLength", &AiCarController::sideRayLength)
      .field("obstacleLayers", &AiCarController::obstacleLayers)
      .field("limitSpeed", &AiCarController::limitSpeed)
      .field("maximumSpeed", &AiCarController::maximumSpeed)
      .field("smoothedSteer", &AiCarController::smoothedSteer)
      .field("nextWaypointPassRadius", &AiCarController::nextWaypointPassRadius)
      .field("detectorRadius", &AiCarController::detectorRadius)
      .field("pace", &AiCarController::pace)
      .field("cornering", &AiCarController::cornering)
      .field("braking", &AiCarController::braking)
      .state("lap", &AiCarController::lap)
      .state("totalWaypointPassed", &AiCarController::totalWaypointPassed)
      .state("resetTime", &AiCarController::resetTime)
      .state("rayInput", &AiCarController::rayInput)
      .state("inBrakeZone", &AiCarController::inBrakeZone)
      .state("maximumSpeedInBrakeZone", &AiCarController::maximumSpeedInBrakeZone)
      .state("targetsInZone", &AiCarController::targetsInZone);
}

// A controller set in the template is kept; otherwise the one on the same object is taken, and
// likewise the first route found in the scene.
void AiCarController::onFirstFrame() {
  if (!carController) carController = get<CarController>();
  if (carController) carController->externalController = true;
  if (!waypointsContainer) waypointsContainer = findFirst<AiWaypointsContainer>();
}

void AiCarController::Stop() {
  steerInput = 0;
  brakeInput = 1;
}

void AiCarController::onFrame() {
  if (carController && carController->canControl) watchForTargets();
}

/// The cars in the race are few and the referee and the registry know them all, so the detector looks at those.
void AiCarController::watchForTargets() {
  // Done before the search, so that the comparison below measures only cars that still exist, are
  // active and lie within range.
  std::erase_if(targetsInZone, [&](const Ref<CarController>& car) {
    return !car || !car->object().isActive() ||
           distance(car->object().position(), object().position()) > detectorRadius;
  });
  const auto consider = [&](const Ref<CarController>& car) {
    if (!car || &car->object() == &object() || car->object().tag() != targetTag) return;
    if (distance(car->object().position(), object().position()) > detectorRadius) return;
    // The active player may also be among the racers, so a car already listed is not added twice.
    if (std::find(targetsInZone.begin(), targetsInZone.end(), car) == targetsInZone.end()) targetsInZone.push_back(car);
  };
  if (CarSceneRegistry::instance && *CarSceneRegistry::instance) consider((*CarSceneRegistry::instance)->activePlayer);
  if (LapsManager::instance && *LapsManager::instance)
    for (const Ref<CarLaps>& racer : (*LapsManager::instance)->cars)
      if (racer) consider(racer->get<CarController>());
  // With nobody in range the former targetChase stays, and the chase goes on toward it.
  if (targetsInZone.empty()) return;
  const auto nearer = [&](const Ref<CarController>& a, const Ref<CarController>& b) {
    return distance(a->object().position(), object().position()) <
           distance(b->object().position(), object().position());
  };
  targetChase = (*std::min_element(targetsInZone.begin(), targetsInZone.end(), nearer))->object();
}

// The middle of the front axle, judged from the left wheel, or a metre ahead of the car's origin
// if that wheel is not set. Callers must have checked carController.
Vec3 AiCarController::front() const {
  const float frontZ =
      carController->FrontLeftWheelTransform ? carController->FrontLeftWheelTransform->localPosition().z : 1;
  return object().position() + object().forward() * frontZ;
}

float AiCarController::steerToward(Vec3 point) const {
  const Vec3 toward = normalized(horizontal(point - front()));
  const float aside = dot(toward, object().right());
  // Turned round after a spin, the way on lies behind: full lock brings the nose round, where a gentle pull toward a
  // point straight behind would drive the route backwards.
  if (dot(toward, object().forward()) < 0) return aside < 0 ? -1.f : 1.f;
  // The sideways share is the sine of the angle to the point on level ground: 30 degrees gives 0.5
  // and a steer of 0.75, and full lock comes at about 42 degrees.
  return std::clamp(1.5f * aside, -1.f, 1.f);
}

/// Counts the route's points as they pass and steers along the racing line; false without a route.
bool AiCarController::followRoute(float& navSteer, float& wanted) {
  if (!waypointsContainer) {
    logWarning("Waypoints Container Couldn't Found!");
    return false;
  }
  const auto& route = waypointsContainer->waypoints;
  if (route.empty()) {
    logWarning("Waypoints Container Doesn't Have Any Waypoints!");
    return false;
  }
  // Brings a starting index past the end of the route back into it before it is used.
  currentWaypoint %= static_cast<int>(route.size());
  const Vec3 next = route[static_cast<size_t>(currentWaypoint)]->position();
  // Measured flat, so a point set above or below the road still counts as passed. These points
  // count progress and laps only; the steering follows the racing line.
  if (distance(horizontal(next), horizontal(object().position())) < static_cast<float>(nextWaypointPassRadius)) {
    currentWaypoint += 1;
    totalWaypointPassed += 1;
    // On a route of ten points, passing index 9 gives 10, which becomes 0 and one more lap.
    if (currentWaypoint >= static_cast<int>(route.size())) {
      currentWaypoint = 0;
      lap += 1;
    }
  }
  const RacingLine& line = waypointsContainer->line();
  const float metresPerSecond = carController->speed / 3.6f;
  onLine_ = line.nearest(front(), onLine_);
  // Looks 0.6 seconds ahead, between 6 and 18 metres: at 72 km/h, or 20 metres a second, the aim
  // lies 12 metres on. The lower bound keeps a slow car from aiming at its own nose.
  const Vec3 aim = line.at(line.ahead(onLine_, std::clamp(metresPerSecond * 0.6f, 6.f, 18.f)));
  navSteer = steerToward(aim);
  const RacingLine::Grip grip{.cornering = cornering, .braking = braking, .top = carController->maxspeed / 3.6f};
  // The speed is read 0.3 seconds ahead, 6 metres at 72 km/h, so braking begins before the bend.
  // The line works in metres a second, hence the factor back to km/h.
  wanted = pace * line.speedAt(line.ahead(onLine_, metresPerSecond * 0.3f), grip) * 3.6f;
  // Facing away from the way on, it turns round at walking pace on full lock, whatever the rays say of the walls.
  turningRound_ = dot(horizontal(aim - front()), object().forward()) < 0;
  if (turningRound_) wanted = std::min(wanted, kTurningRound);
  return true;
}

// Sets no speed of its own, so wanted stays at the car's top speed.
bool AiCarController::chase(float& navSteer) {
  if (!targetChase) return false;
  navSteer = steerToward(targetChase->position());
  return true;
}

// The order matters: followRoute sets turningRound_, and castRays sets rayInput, ignoreWaypointNow
// and carBeside_, which the steering and pedals read in the same step.
void AiCarController::onPhysicsStep() {
  if (!carController || !carController->canControl) return;
  float navSteer = 0;
  float wanted = carController->maxspeed;  // km/h
  const bool going = _AIType == AIType::FollowWaypoints ? followRoute(navSteer, wanted) : chase(navSteer);
  // Without a route or target the car is held on full brake, and returning before unstick keeps
  // that standstill from counting as being stuck.
  if (!going) return feedCar(0, 0, 1);
  castRays();
  // The rays normally add to the route's pull, so 0.4 and 0.3 give 0.7. A strong ray answer
  // replaces the route, and a car turning round heeds no rays.
  const float ahead = turningRound_ ? navSteer : ignoreWaypointNow ? rayInput : navSteer + rayInput;
  // Backing up swings the nose the other way, so the direction's sign turns the steer over.
  const float steer = std::clamp(ahead, -1.f, 1.f) * static_cast<float>(carController->direction);
  const auto [gas, brake] = pedals(navSteer, steer, wanted);
  feedCar(steer, gas, brake);
  unstick();
}

/// Throttle and brake: a brake zone's speed inside one, else on through bends as the rays and the steering allow,
/// and never over the speed that the line allows ahead.
std::pair<float, float> AiCarController::pedals(float navSteer, float steer, float wanted) const {
  const CarController& car = *carController;
  const float speed = car.speed;
  float gas, brake;
  // The test above zero also guards the divisions below.
  if (inBrakeZone && maximumSpeedInBrakeZone > 0) {
    // In a zone of 60 km/h, a car at 45 gets a quarter throttle and no brake; at 90 it gets no
    // throttle and half brake.
    gas = car.changingGear ? 0 : 1 - clamp01(speed / maximumSpeedInBrakeZone);
    brake = clamp01((speed - maximumSpeedInBrakeZone) / maximumSpeedInBrakeZone);
  } else {
    // Full throttle below 10 km/h gets the car away; above that, full steering with no ray answer
    // leaves 0.9.
    gas = car.changingGear ? 0
          : speed < 10     ? 1
                           : std::clamp(1 + std::abs(rayInput) / 10 - std::abs(navSteer) / 10, 0.75f, 1.f);
    brake = speed < 25 ? 0 : 0.25f * std::min(std::abs(steer), 1.f);
  }
  // A car alongside is given room: the driver eases off rather than leaning on it, which would lock both against the
  // wall.
  if (carBeside_ && speed > 15) gas *= 0.6f;
  if (speed > wanted) {
    gas = 0;
    // Braking grows with the excess and is full at 15 km/h over: 106 against a wanted 100 gives
    // 0.4. A stronger brake already asked for by the bend or zone is kept.
    brake = std::max(brake, clamp01((speed - wanted) / 15));
  } else if (speed > wanted - 5) {
    // Throttle fades over the last 5 km/h, so at 97 of a wanted 100 it is cut to 0.6 and the car
    // settles near the limit instead of switching between full throttle and brake.
    gas *= (wanted - speed) / 5;
  }
  return {gas, brake};
}

// The zone's speed is copied on entry, so changing the zone while a car is inside does not reach
// that car.
void AiCarController::onTriggerEnter(Collider& other) {
  if (const Ref<AiBrakeZone> zone = other.object().get<AiBrakeZone>()) {
    inBrakeZone = true;
    maximumSpeedInBrakeZone = zone->targetSpeed;
  }
}

void AiCarController::onTriggerExit(Collider& other) {
  if (other.object().get<AiBrakeZone>()) {
    inBrakeZone = false;
    maximumSpeedInBrakeZone = 0;
  }
}

void AiCarController::castRays() {
  // Raised half a metre above the axle point, so the rays run above the road on level ground.
  const Vec3 origin = front() + object().up() * 0.5f;
  struct Ray {
    float angle;
    int length;
    float weight;  // the sign steers away
    // The steer for an obstacle at the ray's very start. The weighted share of the length brings
    // it back to 0 at the ray's end: a tight ray hit at a quarter of its length gives 0.25 - 1 =
    // -0.75. Each pair is mirrored, so walls equally near on both sides cancel out.
    float base;
  };
  const Ray rays[] = {{25, wideRayLength, 0.5f, -0.5f}, {-25, wideRayLength, -0.5f, 0.5f}, {7, tightRayLength, 1, -1},
                      {-7, tightRayLength, -1, 1},      {90, sideRayLength, 1, -1},        {-90, sideRayLength, -1, 1}};
  float sum = 0;
  bool hitAny = false;
  carBeside_ = false;
  QueryFilter filter;
  filter.layers = obstacleLayers;
  filter.triggers = false;
  filter.ignore = &object();
  for (const Ray& ray : rays) {
    const Vec3 direction = fromEuler({0, ray.angle, 0}) * object().forward();
    const auto hit = physics().raycast(origin, direction, static_cast<float>(ray.length), filter);
    if (!hit) continue;
    // Only the two side rays look for cars; a wall beside the car steers it but does not ease the
    // throttle.
    if (std::abs(ray.angle) == 90 && hit->collider && hit->collider->object().inParents<CarController>())
      carBeside_ = true;
    sum += ray.weight * clamp01(hit->distance / static_cast<float>(ray.length)) + ray.base;
    hitAny = true;
  }
  raycasting = hitAny;
  rayInput = hitAny ? sum : 0;
  // A single wide ray reaches 0.5 at most and so cannot displace the route alone; a near hit on a
  // tight or side ray can.
  ignoreWaypointNow = hitAny && std::abs(rayInput) > 0.5f;
}

void AiCarController::feedCar(float steer, float gas, float brake) {
  steerInput = steer;
  gasInput = gas;
  brakeInput = brake;
  CarController& car = *carController;
  const bool reverse = car.direction == -1;
  float fedGas = gas;
  // Leaves the throttle whole up to nine tenths of maximumSpeed and then fades it out: with a
  // limit of 100, 95 gives half and 100 none.
  if (limitSpeed) fedGas *= clamp01(10 - 10 * clamp01(car.speed / maximumSpeed));
  car.gasInput = reverse ? 0 : fedGas;
  // In reverse the brake input drives the car backwards, so the wished throttle goes there and the
  // wished brake is not passed on.
  car.brakeInput = reverse ? gas : brake;
  // Smoothing closes part of the gap each step, 0.4 of it in 0.02 seconds, and the bound stops a
  // long step from overshooting.
  car.steerInput = smoothedSteer ? lerp(car.steerInput, steer, clamp01(20 * frameTime())) : steer;
  car.handbrakeInput = 0;
}

// resetTime adds up over separate slow spells and is cleared only by the conditions at the end, so
// short creeping moves do not start the count afresh.
void AiCarController::unstick() {
  CarController& car = *carController;
  const float forward = car.rigid ? dot(car.rigid->velocity(), object().forward()) : 0;
  // Backing out counts on however fast it goes: a car whose reverse gear tops out below the speed that ends it would
  // otherwise back round the track.
  if ((car.speed <= kStuckSpeed && forward < 1) || car.direction == -1) resetTime += frameTime();
  if (resetTime >= kReverseAfter) car.direction = -1;
  // Tested after the switch to reverse, so that at four seconds forward has the last word.
  // Reaching 25 km/h ends the attempt early, or clears time left from an earlier slow spell.
  if (resetTime >= kForwardAgainAt || (resetTime > 0 && car.speed >= kUnstuckSpeed)) {
    car.direction = 1;
    resetTime = 0;
  }
}

void m_CarActivator::describe(Type<m_CarActivator>& type) {
  type.state("ai", &m_CarActivator::ai).method("OnAI", &m_CarActivator::OnAI);
}

// Can be called again, as a driver already on the object is reused. The VehicleBehaviour is
// switched off so that the driver alone has charge of the car.
void m_CarActivator::OnAI() {
  Ref<AiCarController> driver = get<AiCarController>();
  if (!driver) driver = object().add<AiCarController>();
  driver->setEnabled(true);
  ai = true;
  if (Ref<CarController> car = get<CarController>()) {
    car->externalController = true;
    car->canControl = true;
  }
  if (Ref<VehicleBehaviour> behaviour = get<VehicleBehaviour>()) behaviour->setEnabled(false);
}

void AiBrakeZone::describe(Type<AiBrakeZone>& type) { type.field("targetSpeed", &AiBrakeZone::targetSpeed); }

}  // namespace kelvard
