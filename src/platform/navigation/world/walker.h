#pragma once

#include <optional>

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/world/nav_mesh.h"

namespace kelvard {

/// A running agent. It keeps its own corridor to the goal and asks the crowd only for a velocity that avoids the
/// others, so a goal that moves a little in every frame needs no new search.
class Walker {
 public:
  explicit Walker(NavAgent& agent);

  /// The mesh has come, gone or changed. The old one must still be there.
  void changeMesh(NavMesh* mesh);
  /// Catches up with a move that the game has made. Says whether it is on the mesh.
  bool followObject();
  bool setGoal(Vec3 goal);

  Vec3 goal() const { return goal_ ? goal_->point : agent_.object().position(); }
  bool isLost() const { return goal_ && !hasRoute_; }
  float remainingDistance() const { return isLost() ? kInfinity : remaining_; }
  Vec3 nextCorner() const { return remaining_ > 0 ? nextCorner_ : agent_.object().position(); }
  Vec3 desiredVelocity() const;
  Vec3 velocity() const { return velocity_; }

  // One frame, in this order.

  /// How badly it needs a search; 0 if not at all.
  double searchUrgency() const;
  void search();
  void steer();
  void findFooting();
  void moveObject();

 private:
  void attach(const NavPlace& place);
  void leaveCrowd();
  dtCrowdAgentParams crowdParameters() const;
  void moveAlongCorridor(const NavPlace& place);
  void readCorners();
  void dropRoute();

  NavAgent& agent_;
  NavMesh* mesh_ = nullptr;
  int crowdSlot_ = -1;
  std::optional<NavPlace> place_;
  std::optional<Vec3> knownPosition_;  // of the object; anything else means that the game has moved it
  float heightError_ = 0;              // of the mesh under the feet
  Vec3 velocity_;

  std::optional<NavPlace> goal_;
  Vec3 askedGoal_;
  Vec3 searchedGoal_;
  double searchTime_ = 0;
  dtPathCorridor corridor_;
  bool hasRoute_ = false;
  bool routeIsComplete_ = false;
  Vec3 nextCorner_;
  float remaining_ = 0;
};

}  // namespace kelvard
