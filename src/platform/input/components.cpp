/*
 * Registers `KeyAlias` under its class's name, so that content can use it.
 */
#include "platform/content/registry.h"
#include "platform/input/touch_input.h"

namespace kelvard {

void registerInputComponents(Registry& registry) { registry.add<KeyAlias>(); }

}  // namespace kelvard
