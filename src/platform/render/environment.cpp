/*
 * Describes the fields of sky, sun, ambient light and fog, and keeps the one atmosphere in force.
 * Enabling an Environment copies its four parts there, so later changes to the component do not
 * show until it is enabled again.
 */
#include "platform/render/environment.h"

#include "platform/scene/type.h"

namespace kelvard {

void Sky::describe(Type<Sky>& type) {
  type.field("zenith", &Sky::zenith).field("horizon", &Sky::horizon).field("stars", &Sky::stars);
  type.field("clouds", &Sky::clouds).field("cloudColor", &Sky::cloudColor);
}

void Sun::describe(Type<Sun>& type) {
  type.field("elevation", &Sun::elevation).field("heading", &Sun::heading);
  type.field("color", &Sun::color).field("intensity", &Sun::intensity);
}

// Positive pitch tips the forward axis down, hence the minus.
Vec3 Sun::direction() const { return fromEuler(-elevation, heading, 0) * kForward; }

void Ambient::describe(Type<Ambient>& type) {
  type.field("sky", &Ambient::sky).field("ground", &Ambient::ground).field("intensity", &Ambient::intensity);
}

void Fog::describe(Type<Fog>& type) {
  type.field("enabled", &Fog::enabled).field("color", &Fog::color);
  type.field("density", &Fog::density).field("mode", &Fog::mode);
}

Atmosphere& atmosphere() {
  static Static<Atmosphere> current;
  return *current;
}

void Environment::describe(Type<Environment>& type) {
  type.field("sky", &Environment::sky).field("sun", &Environment::sun);
  type.field("ambient", &Environment::ambient).field("fog", &Environment::fog);
}

void Environment::onEnable() {
  atmosphere() = {sky, sun, ambient, fog};
  inForce_ = this;
}

void Environment::onDisable() {
  // If another Environment was enabled in the meantime, the atmosphere is that one's and has to
  // stay.
  if (*inForce_ == this) atmosphere() = {};
}

}  // namespace kelvard
