/*
 * Adds the navigation surface, agent and obstacle components to the registry in one call.
 */
#include "platform/content/registry.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/navigation/nav_surface.h"

namespace kelvard {

void registerNavigationComponents(Registry& registry) { registry.add<NavSurface, NavAgent, NavObstacle>(); }

}  // namespace kelvard
