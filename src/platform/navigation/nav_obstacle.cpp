/*
 * Registers the box's settings and keeps the obstacle in the world's lists while it is enabled.
 */
#include "platform/navigation/nav_obstacle.h"

#include "platform/navigation/navigation.h"
#include "platform/navigation/world/nav_world.h"
#include "platform/scene/type.h"

namespace kelvard {

void NavObstacle::describe(Type<NavObstacle>& type) {
  type.field("center", &NavObstacle::center).field("size", &NavObstacle::size).field("carve", &NavObstacle::carve);
}

// The world reads `carve` on adding, so a later change has no effect until the obstacle is enabled
// again.
void NavObstacle::onEnable() { navigation().world().addObstacle(*this); }
void NavObstacle::onDisable() { navigation().world().removeObstacle(*this); }

}  // namespace kelvard
