/*
 * Gathers the component types of the platform and of each game folder into one registry, with
 * which the shipped content is built.
 */
#include "app/component_types.h"

namespace kelvard {

// Each is defined in its own folder's components.cpp.
void registerCoreComponents(Registry& registry);
void registerLobbyComponents(Registry& registry);
void registerMatchComponents(Registry& registry);
void registerPlayerComponents(Registry& registry);
void registerVehicleComponents(Registry& registry);
void registerAiComponents(Registry& registry);
void registerRacingComponents(Registry& registry);

// Every call builds a new registry. A further folder needs its function declared above and called
// here, or its types are missing from the content.
Registry gameRegistry() {
  Registry registry;
  registerPlatformComponents(registry);
  registerCoreComponents(registry);
  registerLobbyComponents(registry);
  registerMatchComponents(registry);
  registerPlayerComponents(registry);
  registerVehicleComponents(registry);
  registerAiComponents(registry);
  registerRacingComponents(registry);
  return registry;
}

std::shared_ptr<Content> shippedContent() {
  return std::make_shared<Content>(gameRegistry(), ContentFolders::shipped());
}

}  // namespace kelvard
