/*
 * Passes an agent's settings, orders and questions on to a walker, which the world creates on
 * enabling and destroys on disabling. Apart from `destination`, they go through `isOnMesh` first
 * and get a neutral answer where it says no.
 */
#include "platform/navigation/nav_agent.h"

#include "platform/navigation/navigation.h"
#include "platform/navigation/world/nav_world.h"
#include "platform/scene/type.h"

namespace kelvard {

void NavAgent::describe(Type<NavAgent>& type) {
  type.field("radius", &NavAgent::radius).field("height", &NavAgent::height).field("speed", &NavAgent::speed);
  type.field("acceleration", &NavAgent::acceleration).field("angularSpeed", &NavAgent::angularSpeed);
  type.field("stoppingDistance", &NavAgent::stoppingDistance).state("isStopped", &NavAgent::isStopped);
  type.field("updatePosition", &NavAgent::updatePosition).field("updateRotation", &NavAgent::updateRotation);
}

void NavAgent::onEnable() { walker_ = &navigation().world().addAgent(*this); }
// The pointer is cleared before the walker is destroyed, so a later question finds null and takes
// the neutral answer.
void NavAgent::onDisable() { navigation().world().removeAgent(*std::exchange(walker_, nullptr)); }

// More than a question: `hasMesh` applies gates that have changed, which resets the walkers, and
// `followObject` then puts this one back on the mesh.
bool NavAgent::isOnMesh() const { return walker_ && navigation().hasMesh() && walker_->followObject(); }
bool NavAgent::setDestination(Vec3 goal) { return isOnMesh() && walker_->setGoal(goal); }
Vec3 NavAgent::destination() const { return walker_ ? walker_->goal() : object().position(); }
bool NavAgent::pathPending() const { return isOnMesh() && walker_->isLost(); }
float NavAgent::remainingDistance() const { return isOnMesh() ? walker_->remainingDistance() : 0; }
Vec3 NavAgent::steeringTarget() const { return isOnMesh() ? walker_->nextCorner() : object().position(); }
Vec3 NavAgent::desiredVelocity() const { return isOnMesh() ? walker_->desiredVelocity() : Vec3(); }
Vec3 NavAgent::velocity() const { return isOnMesh() ? walker_->velocity() : Vec3(); }

}  // namespace kelvard
