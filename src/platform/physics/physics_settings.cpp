/*
 * Names the settings for the type system and works out which layers may touch.
 */
#include "platform/physics/physics_settings.h"

#include "platform/scene/type.h"

namespace kelvard {

void PhysicsSettings::Exemption::describe(Type<Exemption>& type) {
  type.field("layers", &Exemption::layers).field("passThrough", &Exemption::passThrough);
}

void PhysicsSettings::describe(Type<PhysicsSettings>& type) {
  type.field("gravity", &PhysicsSettings::gravity).field("exemptions", &PhysicsSettings::exemptions);
}

LayerMask PhysicsSettings::partnersOf(int layer) const {
  LayerMask partners = kAllLayers;
  for (const Exemption& exemption : exemptions) {
    // Both directions are removed, keeping the matrix symmetric: exempting layer 8 from 9 and 10
    // takes both from row 8, and 8 from rows 9 and 10.
    if (exemption.layers.has(layer)) partners.bits &= ~exemption.passThrough.bits;
    if (exemption.passThrough.has(layer)) partners.bits &= ~exemption.layers.bits;
  }
  return partners;
}

}  // namespace kelvard
