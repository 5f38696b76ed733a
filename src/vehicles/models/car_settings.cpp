#include "vehicles/models/car_settings.h"

#include "platform/render/terrain.h"

#include "platform/scene/type.h"

namespace kelvard {

void GroundFriction::describe(Type<GroundFriction>& type) {
  type.field("groundMaterial", &GroundFriction::groundMaterial)
      .field("forwardStiffness", &GroundFriction::forwardStiffness)
      .field("sidewaysStiffness", &GroundFriction::sidewaysStiffness)
      .field("slip", &GroundFriction::slip)
      .field("damp", &GroundFriction::damp)
      .field("volume", &GroundFriction::volume)
      .field("groundSound", &GroundFriction::groundSound)
      .field("skidmark", &GroundFriction::skidmark)
      .field("groundParticles", &GroundFriction::groundParticles);
}

void GroundMaterials::describe(Type<GroundMaterials>& type) {
  type.field("frictions", &GroundMaterials::frictions).field("terrainFrictions", &GroundMaterials::terrainFrictions);
}

int GroundMaterials::indexUnder(const SceneObject& surface) const {
  if (!terrainFrictions.empty() && surface.inParents<Terrain>()) return indexOf(terrainFrictions);
  return indexOf(surface.tag());
}

int GroundMaterials::indexOf(std::string_view tag) const {
  for (size_t index = 0; index < frictions.size(); ++index) {
    if (frictions[index].groundMaterial == tag) return static_cast<int>(index);
  }
  return 0;
}

const GroundFriction& GroundMaterials::at(int index) const {
  static const GroundFriction kPlain;
  if (frictions.empty()) return kPlain;
  if (index < 0 || index >= static_cast<int>(frictions.size())) return frictions.front();
  return frictions[index];
}

void CarSettings::describe(Type<CarSettings>& type) {
  type.field("controllerType", &CarSettings::controllerType)
      .field("verticalInput", &CarSettings::verticalInput)
      .field("horizontalInput", &CarSettings::horizontalInput)
      .field("handbrakeKB", &CarSettings::handbrakeKB)
      .field("boostKB", &CarSettings::boostKB)
      .field("startEngineKB", &CarSettings::startEngineKB)
      .field("NGear", &CarSettings::NGear)
      .field("shiftGearUp", &CarSettings::shiftGearUp)
      .field("shiftGearDown", &CarSettings::shiftGearDown)
      .field("maxAngularVelocity", &CarSettings::maxAngularVelocity)
      .field("useAutomaticGear", &CarSettings::useAutomaticGear)
      .field("runEngineAtAwake", &CarSettings::runEngineAtAwake)
      .field("autoReverse", &CarSettings::autoReverse)
      .field("autoReset", &CarSettings::autoReset)
      .field("useSkidmarks", &CarSettings::useSkidmarks)
      .field("forwardFriction", &CarSettings::forwardFriction)
      .field("sidewaysFriction", &CarSettings::sidewaysFriction)
      .field("maxBrakeSoundVolume", &CarSettings::maxBrakeSoundVolume)
      .field("grounds", &CarSettings::grounds);
}

}  // namespace kelvard
