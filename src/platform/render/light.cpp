/*
 * Registers a lamp's fields and works out its fading on demand from the game time noted when it
 * was switched on.
 */
#include "platform/render/light.h"

#include "platform/scene/type.h"

namespace kelvard {

void Light::describe(Type<Light>& type) {
  type.field("color", &Light::color).field("intensity", &Light::intensity).field("range", &Light::range);
  type.field("spotAngle", &Light::spotAngle).field("halo", &Light::halo).field("fadeTime", &Light::fadeTime);
}

void Light::onEnable() {
  Listed::onEnable();
  litAt_ = clocks().game;
}

float Light::brightness() const {
  if (fadeTime <= 0) return intensity;
  // With a `fadeTime` of 2, after 1 s `left` is 0.5 and a quarter of the intensity remains.
  const float left = inverseLerp(fadeTime, 0, static_cast<float>(clocks().game - litAt_));
  return intensity * left * left;
}

}  // namespace kelvard
