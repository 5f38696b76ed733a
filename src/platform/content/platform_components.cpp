#include "platform/content/registry.h"

namespace kelvard {

// Each is defined in its own folder's components.cpp.
void registerAudioComponents(Registry& registry);
void registerInputComponents(Registry& registry);
void registerInterfaceComponents(Registry& registry);
void registerNetworkComponents(Registry& registry);
void registerRenderComponents(Registry& registry);

void registerPlatformComponents(Registry& registry) {
  registerAudioComponents(registry);
  registerInputComponents(registry);
  registerInterfaceComponents(registry);
  registerNetworkComponents(registry);
  registerRenderComponents(registry);
}

}  // namespace kelvard
