#pragma once

#include <memory>

#include "platform/content/content.h"

namespace kelvard {

/// Every component type of the platform and of the game.
Registry gameRegistry();
/// The scenes, templates and assets of this build.
std::shared_ptr<Content> shippedContent();

}  // namespace kelvard
