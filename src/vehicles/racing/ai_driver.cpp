#include "vehicles/racing/ai_driver.h"

#include <cmath>

#include "platform/physics/physics.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/racing/race_cars.h"

namespace kelvard {
namespace {

constexpr float kStuckSpeed = 5;      // km/h
constexpr float kReverseAfter = 2;    // seconds stuck
constexpr float kForwardAgainAt = 4;  // seconds stuck
constexpr float kUnstuckSpeed = 25;   // km/h

}  // namespace

void AiCarController::describe(Type<AiCarController>& type) {
  type.field("carController", &AiCarController::carController)
      .field("waypointsContainer", &AiCarController::waypointsContainer)
      .field("currentWaypoint", &AiCarController::currentWaypoint)
      .field("_AIType", &AiCarController::_AIType)
      .field("wideRayLength", &AiCarController::wideRayLength)
      .field("tightRayLength", &AiCarController::tightRayLength)
      .field("sideRayLength", &AiCarController::sideRayLength)
      .field("limitSpeed", &AiCarController::limitSpeed)
      .field("maximumSpeed", &AiCarController::maximumSpeed)
      .field("smoothedSteer", &AiCarController::smoothedSteer)
      .field("nextWaypointPassRadius", &AiCarController::nextWaypointPassRadius)
      .field("lookAhead", &AiCarController::lookAhead)
      .field("cornerSpeed", &AiCarController::cornerSpeed)
      .field("cornerAngle", &AiCarController::cornerAngle)
      .state("lap", &AiCarController::lap)
      .state("totalWaypointPassed", &AiCarController::totalWaypointPassed)
      .state("resetTime", &AiCarController::resetTime)
      .state("rayInput", &AiCarController::rayInput);
}

void AiCarController::onFirstFrame() {
  if (!carController) carController = get<CarController>();
  if (carController) carController->externalController = true;
  if (!waypointsContainer) waypointsContainer = findFirst<AiWaypointsContainer>();
}

void AiCarController::Stop() {
  steerInput = 0;
  brakeInput = 1;
}

float AiCarController::navigationSteer() const {
  const auto& route = waypointsContainer->waypoints;
  const size_t count = route.size();
  const Vec3 target = route[static_cast<size_t>(currentWaypoint + lookAhead - 1) % count]->position();
  const Vec3 toTarget = normalized(horizontal(target - object().position()));
  return std::clamp(1.5f * dot(toTarget, object().right()), -1.f, 1.f);
}

/// Degrees by which the route turns over the next legs.
float AiCarController::bendAhead() const {
  const auto& route = waypointsContainer->waypoints;
  const size_t count = route.size();
  const auto at = [&](int ahead) { return route[static_cast<size_t>(currentWaypoint + ahead) % count]->position(); };
  const Vec3 from = normalized(horizontal(at(0) - object().position()));
  const Vec3 to = normalized(horizontal(at(2) - at(0)));
  return std::acos(std::clamp(dot(from, to), -1.f, 1.f)) * 57.29578f;
}

void AiCarController::onPhysicsStep() {
  if (!carController || !carController->canControl) return;
  if (_AIType != AIType::FollowWaypoints) return Stop();
  if (!waypointsContainer) {
    logWarning("Waypoints Container Couldn't Found!");
    return feedCar(0, 0, 1);
  }
  const auto& route = waypointsContainer->waypoints;
  if (route.empty()) {
    logWarning("Waypoints Container Doesn't Have Any Waypoints!");
    return feedCar(0, 0, 1);
  }
  currentWaypoint %= static_cast<int>(route.size());
  const Vec3 next = route[static_cast<size_t>(currentWaypoint)]->position();
  if (distance(horizontal(next), horizontal(object().position())) < static_cast<float>(nextWaypointPassRadius)) {
    currentWaypoint += 1;
    totalWaypointPassed += 1;
    if (currentWaypoint >= static_cast<int>(route.size())) {
      currentWaypoint = 0;
      lap += 1;
    }
  }
  const CarController& car = *carController;
  const float navSteer = navigationSteer();
  const float speed = car.speed;
  castRays();
  float gas;
  if (car.changingGear)
    gas = 0;
  else if (speed < 10)
    gas = 1;
  else
    gas = std::clamp(1 + std::abs(rayInput) / 10 - std::abs(navSteer) / 10, 0.75f, 1.f);
  // Easing off before a bend keeps the opponents on the road at any track's corners.
  const float bend = bendAhead();
  const float bendLimit = std::max(cornerSpeed, car.maxspeed * (1 - bend / cornerAngle));
  float brake = speed < 25 ? 0 : 0.25f * std::min(std::abs(navSteer), 1.f);
  if (speed > bendLimit) {
    gas = 0;
    brake = std::max(brake, std::clamp((speed - bendLimit) / 20, 0.f, 1.f));
  }
  const float steer =
      std::clamp(ignoreWaypointNow ? rayInput : navSteer + rayInput, -1.f, 1.f) * static_cast<float>(car.direction);
  feedCar(steer, gas, brake);
  unstick();
}

void AiCarController::castRays() {
  const float frontZ =
      carController->FrontLeftWheelTransform ? carController->FrontLeftWheelTransform->localPosition().z : 1;
  const Vec3 origin = object().position() + object().forward() * frontZ + object().up() * 0.5f;
  struct Ray {
    float angle;
    int length;
    float weight;  // the sign steers away
    float base;
  };
  const Ray rays[] = {{25, wideRayLength, 0.5f, -0.5f}, {-25, wideRayLength, -0.5f, 0.5f}, {7, tightRayLength, 1, -1},
                      {-7, tightRayLength, -1, 1},      {90, sideRayLength, 1, -1},        {-90, sideRayLength, -1, 1}};
  float sum = 0;
  bool hitAny = false;
  QueryFilter filter;
  filter.triggers = false;
  filter.ignore = &object();
  for (const Ray& ray : rays) {
    const Vec3 direction = fromEuler({0, ray.angle, 0}) * object().forward();
    const auto hit = physics().raycast(origin, direction, static_cast<float>(ray.length), filter);
    if (!hit) continue;
    sum += ray.weight * clamp01(hit->distance / static_cast<float>(ray.length)) + ray.base;
    hitAny = true;
  }
  raycasting = hitAny;
  rayInput = hitAny ? sum : 0;
  ignoreWaypointNow = hitAny && std::abs(rayInput) > 0.5f;
}

void AiCarController::feedCar(float steer, float gas, float brake) {
  steerInput = steer;
  gasInput = gas;
  brakeInput = brake;
  CarController& car = *carController;
  const bool reverse = car.direction == -1;
  float fedGas = gas;
  if (limitSpeed) fedGas *= clamp01(10 - 10 * clamp01(car.speed / maximumSpeed));
  car.gasInput = reverse ? 0 : fedGas;
  car.brakeInput = reverse ? gas : brake;
  car.steerInput = smoothedSteer ? lerp(car.steerInput, steer, clamp01(20 * frameTime())) : steer;
  car.handbrakeInput = 0;
}

void AiCarController::unstick() {
  CarController& car = *carController;
  const float forward = car.rigid ? dot(car.rigid->velocity(), object().forward()) : 0;
  if (car.speed <= kStuckSpeed && forward < 1) resetTime += frameTime();
  if (resetTime >= kReverseAfter) car.direction = -1;
  if (resetTime >= kForwardAgainAt || (resetTime > 0 && car.speed >= kUnstuckSpeed)) {
    car.direction = 1;
    resetTime = 0;
  }
}

void m_CarActivator::describe(Type<m_CarActivator>& type) {
  type.state("ai", &m_CarActivator::ai).method("OnAI", &m_CarActivator::OnAI);
}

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
