#include "platform/content/registry.h"

namespace kelvard {

// Each is defined in its own folder's components.cpp.
void registerNetworkComponents(Registry& registry);
void registerRenderComponents(Registry& registry);

void registerPlatformComponents(Registry& registry) {
  registerRenderComponents(registry);
  registerNetworkComponents(registry);}

}  // namespace kelvard
