#pragma once

#include "platform/scene/component.h"

namespace kelvard {

class Walker;

/// Walks its object over the navigation mesh, round other agents and obstacles. Setting the object's position moves
/// the agent too; off the mesh it waits until it is put on it.
class NavAgent final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  float radius = 0.4f;
  float height = 1.8f;
  float speed = 3.5f;        // metres per second
  float acceleration = 20;   // metres per second squared
  float angularSpeed = 360;  // degrees per second
  /// It brakes once less than this remains of its path.
  float stoppingDistance = 0;
  /// It stands, and keeps its path.
  bool isStopped = false;
  /// Off for an agent that is carried along and only asked for the way; others do not avoid such a one.
  bool updatePosition = true;
  bool updateRotation = true;

  static void describe(Type<NavAgent>& type);

  /// False while it is switched off.
  bool isOnMesh() const;
  /// Cheap enough to call every frame. For a goal that cannot be reached it walks as near as it can. False, and
  /// nothing changes, if the agent is off the mesh or the goal is far from it.
  bool setDestination(Vec3 goal);
  Vec3 destination() const;
  /// The search for a new goal has to wait for its turn, a few frames at most.
  bool pathPending() const;
  /// Along the path; 0 without one and on arrival, infinite while it is pending.
  float remainingDistance() const;
  /// The next corner of the path, or the agent's own position.
  Vec3 steeringTarget() const;
  /// Before it gives way to others.
  Vec3 desiredVelocity() const;
  Vec3 velocity() const;

 private:
  void onEnable() override;
  void onDisable() override;

  Walker* walker_ = nullptr;  // the world's, while this is running
};

}  // namespace kelvard
