/*
 * Adds the clip player and the animator to the given registry.
 */
#include "platform/animation/animator.h"
#include "platform/content/registry.h"

namespace kelvard {

void registerAnimationComponents(Registry& registry) { registry.add<ClipPlayer, Animator>(); }

}  // namespace kelvard
