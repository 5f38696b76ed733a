#pragma once

#include <vector>

#include "platform/scene/type.h"
#include "vehicles/models/car_controller.h"

namespace kelvard {

class AiWaypointsContainer;

enum class AIType { FollowWaypoints, ChaseTarget };

/// The computer driver of a race opponent: writes a `CarController`'s inputs as a player's would, steering for the
/// next point of its route, easing off in bends, steering away from what its rays meet, and backing out when stuck.
class AiCarController final : public Component {
 public:
  Ref<CarController> carController;
  Ref<AiWaypointsContainer> waypointsContainer;
  int currentWaypoint = 0;
  AIType _AIType = AIType::FollowWaypoints;
  int wideRayLength = 20, tightRayLength = 20, sideRayLength = 3;  // metres
  float rayInput = 0;
  bool raycasting = false;
  float resetTime = 0;
  float steerInput = 0, gasInput = 0, brakeInput = 0;
  bool limitSpeed = false;
  float maximumSpeed = 100;  // km/h
  bool smoothedSteer = true;
  float maximumSpeedInBrakeZone = 0;
  bool inBrakeZone = false;
  int lap = 0;
  int totalWaypointPassed = 0;
  int nextWaypointPassRadius = 40;  // metres
  bool ignoreWaypointNow = false;
  /// How far ahead of the car, in route points, the driver aims: more cuts bends wider.
  int lookAhead = 1;
  /// Speed through a bend of this many degrees between the next route legs, in km/h.
  float cornerSpeed = 60;
  float cornerAngle = 60;

  void Stop();

  static void describe(Type<AiCarController>& type);

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;

  float navigationSteer() const;
  float bendAhead() const;
  void castRays();
  void feedCar(float steer, float gas, float brake);
  void unstick();
};

/// Switches a car to computer driving.
class m_CarActivator final : public Component {
 public:
  bool ai = false;

  void OnAI();

  static void describe(Type<m_CarActivator>& type);
};

/// A slow-down zone of the route.
class AiBrakeZone final : public Component {
 public:
  float targetSpeed = 50;  // km/h

  static void describe(Type<AiBrakeZone>& type);
};

}  // namespace kelvard
