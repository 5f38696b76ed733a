#include "app/component_types.h"

namespace kelvard {

// Each is defined in its own folder's components.cpp.
void registerServiceComponents(Registry& registry);
void registerMatchComponents(Registry& registry);

Registry gameRegistry() {
  Registry registry;
  registerPlatformComponents(registry);
  registerServiceComponents(registry);
  registerMatchComponents(registry);
  return registry;
}

std::shared_ptr<Content> shippedContent() {
  return std::make_shared<Content>(gameRegistry(), ContentFolders::shipped());
}

}  // namespace kelvard
