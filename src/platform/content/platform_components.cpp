#include "platform/content/registry.h"

namespace kelvard {

// Each is defined in its own folder's components.cpp.

void registerPlatformComponents([[maybe_unused]] Registry& registry) {}

}  // namespace kelvard
