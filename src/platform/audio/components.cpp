/*
 * Adds the audio source and the listener to the given registry.
 */
#include "platform/audio/audio_source.h"
#include "platform/content/registry.h"

namespace kelvard {

void registerAudioComponents(Registry& registry) { registry.add<AudioSource, AudioListener>(); }

}  // namespace kelvard
