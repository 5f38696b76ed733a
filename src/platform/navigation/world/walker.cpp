/*
 * Walks one agent over the mesh. `setGoal` places a goal, `search` turns it into a corridor of
 * polygons, and `readCorners` derives from that the next corner and the distance left, which set
 * the desired velocity. In a frame, `steer` hands this velocity to the crowd, and after the
 * crowd's update `findFooting` and `moveObject` bring the result back to the object.
 * `knownPosition_` tells the walker's own moves from those made by others.
 */
#include "platform/navigation/world/walker.h"

#include "platform/physics/physics.h"

namespace kelvard {
namespace {

constexpr float kArrived = 0.1f;  // metres
/// A goal that jumps further than this is a new one; a nearer one is followed by stretching the corridor.
constexpr float kGoalJump = 3;
constexpr double kSearchInterval = 0.5;  // seconds between searches for a goal that wanders

bool isSameSpot(Vec3 a, Vec3 b) { return length(horizontal(a - b)) < 0.25f && std::abs(a.y - b.y) < 1; }

}  // namespace

Walker::Walker(NavAgent& agent) : agent_(agent) { corridor_.init(kLongestCorridor); }

void Walker::changeMesh(NavMesh* mesh) {
  // Must come first, while `mesh_` is still the one whose crowd holds the slot. The place and the
  // route go too, as their polygon numbers may mean nothing on another mesh.
  leaveCrowd();
  dropRoute();
  place_.reset();
  // Makes the next `followObject` look for the place again even if the object has not moved.
  knownPosition_.reset();
  mesh_ = mesh;
  if (goal_) goal_ = mesh ? mesh->placeFor(askedGoal_) : std::nullopt;
}

void Walker::dropRoute() {
  hasRoute_ = false;
  remaining_ = 0;
}

void Walker::leaveCrowd() {
  if (crowdSlot_ >= 0) mesh_->crowd().removeAgent(std::exchange(crowdSlot_, -1));
}

bool Walker::followObject() {
  const Vec3 position = agent_.object().position();
  // An object that is where it was last seen keeps its earlier answer, which makes repeated calls
  // cheap.
  if (!mesh_ || std::exchange(knownPosition_, position) == position) return place_.has_value();
  leaveCrowd();
  place_ = mesh_->placeUnder(position);
  place_ ? attach(*place_) : dropRoute();
  return place_.has_value();
}

void Walker::attach(const NavPlace& place) {
  moveAlongCorridor(place);
  // Without a slot the agent still has its place and corners, but the crowd neither moves it nor
  // steers others round it.
  if (!agent_.updatePosition) return;
  const dtCrowdAgentParams parameters = crowdParameters();
  crowdSlot_ = mesh_->crowd().addAgent(&place.point.x, &parameters);
  // A new member starts at rest, so the old velocity is carried over and a displaced agent does
  // not lose its pace. The slot is negative when the crowd is full.
  if (crowdSlot_ >= 0) std::copy_n(&velocity_.x, 3, mesh_->crowd().getEditableAgent(crowdSlot_)->vel);
}

dtCrowdAgentParams Walker::crowdParameters() const {
  const bool walks = desiredVelocity() != Vec3();
  return {.radius = agent_.radius,
          .height = agent_.height,
          .maxAcceleration = agent_.acceleration,
          .maxSpeed = agent_.speed,
          .collisionQueryRange = agent_.radius + 4,
          .updateFlags = static_cast<unsigned char>(walks ? DT_CROWD_OBSTACLE_AVOIDANCE : 0)};
}

bool Walker::setGoal(Vec3 goal) {
  if (!followObject()) return false;
  if (goal_ && goal == askedGoal_) return true;
  const std::optional<NavPlace> place = mesh_->placeFor(goal);
  if (!place) return false;
  // A jump of more than 3 metres leaves the agent without a route until its search comes up; after
  // a smaller one it walks on.
  if (!goal_ || distance(goal, askedGoal_) > kGoalJump) dropRoute();
  goal_ = place;
  askedGoal_ = goal;
  // An incomplete route ends short of the goal, so there is nothing to stretch; `searchUrgency`
  // decides about a new search.
  if (hasRoute_ && routeIsComplete_) {
    corridor_.moveTargetPosition(&place->point.x, mesh_->query(), mesh_->filter());
    readCorners();
  }
  return true;
}

double Walker::searchUrgency() const {
  if (!place_ || !goal_) return 0;
  const double age = clocks().game - searchTime_;
  // The large base puts walkers without a route ahead of those that just want a better one; among
  // equals the longest wait wins.
  if (!hasRoute_) return 1e6 + age;
  const bool isOnTarget = isSameSpot(fromDetour(corridor_.getTarget()), goal_->point);
  const float drift = distance(goal_->point, searchedGoal_);
  // If the goal has crept 2 metres and the corridor's end kept up, no search is due; if the end
  // got stuck, 2 exceeds 0.1 and one is due after half a second. An unreachable goal at rest has
  // no drift and is not searched for again.
  return age > kSearchInterval && drift > (isOnTarget ? kGoalJump : kArrived) ? age : 0;
}

void Walker::search() {
  const NavRoute route = mesh_->findRoute(*place_, *goal_);
  corridor_.reset(place_->polygon, &place_->point.x);
  corridor_.setCorridor(&route.end.x, route.polygons.data(), static_cast<int>(route.polygons.size()));
  hasRoute_ = true;
  routeIsComplete_ = route.complete;
  // The goal itself, not the route's end, so that drift measures how far the goal has moved.
  searchedGoal_ = goal_->point;
  searchTime_ = clocks().game;
  readCorners();
}

void Walker::moveAlongCorridor(const NavPlace& place) {
  if (!hasRoute_) return;
  corridor_.movePosition(&place.point.x, mesh_->query(), mesh_->filter());
  // The corridor slides along the mesh and may stop short of the place. Then the route no longer
  // starts at the agent and is dropped, which calls for a new search.
  isSameSpot(fromDetour(corridor_.getPos()), place.point) ? readCorners() : dropRoute();
}

void Walker::readCorners() {
  constexpr int kMaxCorners = 24;
  constexpr float kShortcutRange = 20;  // metres
  Vec3 corners[kMaxCorners];
  unsigned char flags[kMaxCorners];
  dtPolyRef polygons[kMaxCorners];
  const int count = corridor_.findCorners(&corners[0].x, flags, polygons, kMaxCorners, mesh_->query(), mesh_->filter());
  Vec3 last = fromDetour(corridor_.getPos());
  remaining_ = 0;
  for (const Vec3& corner : std::span(corners, count)) remaining_ += distance(std::exchange(last, corner), corner);
  // Adds nothing if the last corner is the target; with more than 24 corners it stands in for the
  // rest as a straight line.
  remaining_ += distance(last, fromDetour(corridor_.getTarget()));
  const bool isThere =
      count == 0 || (count == 1 && length(horizontal(last - fromDetour(corridor_.getPos()))) < kArrived);
  if (isThere) remaining_ = 0;
  nextCorner_ = corners[0];
  // Shortens the corridor by sight toward the second corner; the corners read above do not change,
  // so it shows at the next reading.
  if (count > 1) corridor_.optimizePathVisibility(&corners[1].x, kShortcutRange, mesh_->query(), mesh_->filter());
}

Vec3 Walker::desiredVelocity() const {
  if (!place_ || agent_.isStopped || remaining_ == 0 || remaining_ < agent_.stoppingDistance) return {};
  // With an acceleration of 20, braking starts 0.61 metres before the end from a speed of 3.5, and
  // 0.2 metres before it the speed is 2. This takes half the acceleration, so the agent can keep
  // to it.
  const float brakingSpeed = std::sqrt(agent_.acceleration * remaining_);
  return normalized(horizontal(nextCorner_ - place_->point)) * std::min(agent_.speed, brakingSpeed);
}

void Walker::steer() {
  if (crowdSlot_ < 0) return;
  const dtCrowdAgentParams parameters = crowdParameters();
  const Vec3 wanted = desiredVelocity();
  // Sent each frame, so changed settings take effect while it walks.
  mesh_->crowd().updateAgentParameters(crowdSlot_, &parameters);
  mesh_->crowd().requestMoveVelocity(crowdSlot_, &wanted.x);
}

/// The mesh is only good to a hand's breadth, so the feet go by the scenery itself.
void Walker::findFooting() {
  constexpr float kReach = 0.5f;     // metres above and below the mesh
  constexpr float kSettling = 2.5f;  // metres per second
  if (crowdSlot_ < 0) return;
  const dtCrowdAgent& member = *mesh_->crowd().getAgent(crowdSlot_);
  velocity_ = fromDetour(member.vel);
  place_ = {member.corridor.getFirstPoly(), fromDetour(member.npos)};
  moveAlongCorridor(*place_);
  // The ray starts 0.5 above the mesh: a hit after 0.4 means ground 0.1 above it. The height moves
  // there gradually, and back to the mesh if nothing is hit.
  const auto ground = physics().raycast(place_->point + kUp * kReach, -kUp, 2 * kReach,
                                        {.ignore = &agent_.object(), .sceneryOnly = true});
  heightError_ = moveTowards(heightError_, ground ? kReach - ground->distance : 0, kSettling * frameTime());
}

void Walker::moveObject() {
  if (crowdSlot_ < 0) return;
  SceneObject& object = agent_.object();
  const Vec3 feet = place_->point + kUp * heightError_;
  if (feet != knownPosition_) object.setPosition(feet);
  // Below about 0.32 metres per second the direction is ignored, so an agent that is merely
  // jostled does not turn.
  if (agent_.updateRotation && desiredVelocity() != Vec3() && lengthSquared(velocity_) > 0.1f) {
    object.setRotation(
        rotateTowards(object.rotation(), lookRotation(horizontal(velocity_)), agent_.angularSpeed * frameTime()));
  }
  // Read back from the object so that it equals what `followObject` reads next; any difference
  // would count as a move from outside and cost the crowd slot.
  knownPosition_ = object.position();
}

}  // namespace kelvard
