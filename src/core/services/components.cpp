/*
 * Adds the five service component types to the given registry in a single call.
 */
#include "core/services/audio.h"
#include "core/services/feedback.h"
#include "core/services/sequences.h"
#include "core/services/splash.h"
#include "platform/content/registry.h"

namespace kelvard {

void registerServiceComponents(Registry& registry) {
  registry.add<Audio, DestroyAfterPlay, Feedback, WaitForSecondsEvent, LOADING>();
}

}  // namespace kelvard
