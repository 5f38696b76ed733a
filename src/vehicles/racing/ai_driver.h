#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/layers.h"
#include "platform/scene/type.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/racing/racing_line.h"

namespace kelvard {

class AiWaypointsContainer;

enum class AIType { FollowWaypoints, ChaseTarget };

/// The computer driver of a race opponent: writes a `CarController`'s inputs as a player's would. It follows the
/// route's racing line at the share `pace` of the speed that the line allows a car of its grip, or chases the nearest
/// car tagged `targetTag`; it slows in brake zones, steers away from what its rays meet, and backs out when stuck.
class AiCarController final : public Component {
 public:
  Ref<CarController> carController;
  Ref<AiWaypointsContainer> waypointsContainer;
  int currentWaypoint = 0;  // the next route point
  Ref<SceneObject> targetChase;
  std::string targetTag = "Player";
  AIType _AIType = AIType::FollowWaypoints;
  int wideRayLength = 20, tightRayLength = 20, sideRayLength = 3;  // metres
  LayerMask obstacleLayers = kAllLayers;
  float rayInput = 0;
  bool raycasting = false;
  float resetTime = 0;
  float steerInput = 0, gasInput = 0, brakeInput = 0;
  bool limitSpeed = false;
  float maximumSpeed = 100;  // km/h
  bool smoothedSteer = true;
  float maximumSpeedInBrakeZone = 0;  // km/h
  bool inBrakeZone = false;
  int lap = 0;
  int totalWaypointPassed = 0;
  int nextWaypointPassRadius = 40;  // metres
  bool ignoreWaypointNow = false;
  float detectorRadius = 100;  // metres within which a car to chase is seen
  std::vector<Ref<CarController>> targetsInZone;
  /// Of the speed that the racing line allows at each point: below 1 a driver leaves room for the player.
  float pace = 0.9f;
  float cornering = 7;  // metres a second squared of sideways pull it trusts its tyres with
  float braking = 7;    // metres a second squared it brakes at before a bend

  void Stop();

  static void describe(Type<AiCarController>& type);

  /// A computer driver takes a car's wheel; one is gone.
  static inline Static<CarEvent<AiCarController&>> OnAiCarSpawned;
  static inline Static<CarEvent<AiCarController&>> OnAiCarDestroyed;

 private:
  void onEnable() override { OnAiCarSpawned->raise(*this); }
  void onDestroy() override { OnAiCarDestroyed->raise(*this); }
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  Vec3 front() const;
  float steerToward(Vec3 point) const;
  bool followRoute(float& navSteer, float& wanted);
  bool chase(float& navSteer);
  void watchForTargets();
  std::pair<float, float> pedals(float navSteer, float steer, float wanted) const;
  void castRays();
  void feedCar(float steer, float gas, float brake);
  void unstick();

  int onLine_ = 0;  // the racing line's point nearest to the car
  bool turningRound_ = false;
  bool carBeside_ = false;  // a side ray meets another car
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
