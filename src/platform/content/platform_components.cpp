/*
 * Fills one registry with the component types of each platform area by calling that area's own
 * function. A new area needs both a declaration and a call here. Two different types under one
 * name make the registry throw, which ends the registration midway.
 */
#include "platform/content/registry.h"

namespace kelvard {

// Each is defined in its own folder's components.cpp.
void registerAnimationComponents(Registry& registry);
void registerAudioComponents(Registry& registry);
void registerInputComponents(Registry& registry);
void registerInterfaceComponents(Registry& registry);
void registerNavigationComponents(Registry& registry);
void registerNetworkComponents(Registry& registry);
void registerPhysicsComponents(Registry& registry);
void registerRenderComponents(Registry& registry);

void registerPlatformComponents(Registry& registry) {
  registerAnimationComponents(registry);
  registerAudioComponents(registry);
  registerInputComponents(registry);
  registerInterfaceComponents(registry);
  registerNavigationComponents(registry);
  registerNetworkComponents(registry);
  registerPhysicsComponents(registry);
  registerRenderComponents(registry);
}

}  // namespace kelvard
