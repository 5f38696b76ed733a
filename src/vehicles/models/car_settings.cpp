/*
 * Binds the names of the car's settings to their fields and answers two lookups on them: which
 * friction a surface has, and which driving behaviour is chosen. A ground is found in two steps,
 * first an index from the surface and then the entry at that index, and both steps put up with an
 * empty table. The two lookups treat a bad index differently: a ground falls back to a usable
 * entry, while a behaviour comes back as null.
 */
#include "vehicles/models/car_settings.h"

#include "platform/render/terrain.h"

#include "platform/scene/type.h"

namespace kelvard {

// A name and its member pointer have to stay a pair: two fields of the same type swapped by
// mistake would still compile and would quietly trade their values.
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

// Terrain is asked for first, so one named entry serves every terrain whatever its tag. With
// terrainFrictions empty, terrain is matched by tag like any other surface.
int GroundMaterials::indexUnder(const SceneObject& surface) const {
  if (!terrainFrictions.empty() && surface.inParents<Terrain>()) return indexOf(terrainFrictions);
  return indexOf(surface.tag());
}

int GroundMaterials::indexOf(std::string_view tag) const {
  // The match is exact, and where two entries share a name the first one wins.
  for (size_t index = 0; index < frictions.size(); ++index) {
    if (frictions[index].groundMaterial == tag) return static_cast<int>(index);
  }
  // An unknown tag gets the same answer as a match on the first entry, and a caller can't tell
  // them apart. The first entry is thus the default ground, and moving another to the front
  // changes the grip of every unlisted surface.
  return 0;
}

const GroundFriction& GroundMaterials::at(int index) const {
  // Static, because the function returns a reference that must outlive the call. It serves an
  // empty table, for which the search gives index 0 with nothing behind it.
  static const GroundFriction kPlain;
  if (frictions.empty()) return kPlain;
  // With four grounds, -1 and 4 both give the first. The empty check has to come before this,
  // since front() on an empty vector is undefined.
  if (index < 0 || index >= static_cast<int>(frictions.size())) return frictions.front();
  return frictions[index];
}

// Not each limit has a partner: the anti-roll values have only a minimum and the gear shifting
// delay only a maximum, while the steering and traction helper strengths have both.
void CarBehavior::describe(Type<CarBehavior>& type) {
  type.field("behaviorName", &CarBehavior::behaviorName)
      .field("steeringHelper", &CarBehavior::steeringHelper)
      .field("tractionHelper", &CarBehavior::tractionHelper)
      .field("ABS", &CarBehavior::ABS)
      .field("ESP", &CarBehavior::ESP)
      .field("TCS", &CarBehavior::TCS)
      .field("applyExternalWheelFrictions", &CarBehavior::applyExternalWheelFrictions)
      .field("applyRelativeTorque", &CarBehavior::applyRelativeTorque)
      .field("highSpeedSteerAngleMinimum", &CarBehavior::highSpeedSteerAngleMinimum)
      .field("highSpeedSteerAngleMaximum", &CarBehavior::highSpeedSteerAngleMaximum)
      .field("highSpeedSteerAngleAtspeedMinimum", &CarBehavior::highSpeedSteerAngleAtspeedMinimum)
      .field("highSpeedSteerAngleAtspeedMaximum", &CarBehavior::highSpeedSteerAngleAtspeedMaximum)
      .field("steerHelperAngularVelStrengthMinimum", &CarBehavior::steerHelperAngularVelStrengthMinimum)
      .field("steerHelperAngularVelStrengthMaximum", &CarBehavior::steerHelperAngularVelStrengthMaximum)
      .field("steerHelperLinearVelStrengthMinimum", &CarBehavior::steerHelperLinearVelStrengthMinimum)
      .field("steerHelperLinearVelStrengthMaximum", &CarBehavior::steerHelperLinearVelStrengthMaximum)
      .field("tractionHelperStrengthMinimum", &CarBehavior::tractionHelperStrengthMinimum)
      .field("tractionHelperStrengthMaximum", &CarBehavior::tractionHelperStrengthMaximum)
      .field("antiRollFrontHorizontalMinimum", &CarBehavior::antiRollFrontHorizontalMinimum)
      .field("antiRollRearHorizontalMinimum", &CarBehavior::antiRollRearHorizontalMinimum)
      .field("gearShiftingDelayMaximum", &CarBehavior::gearShiftingDelayMaximum)
      .field("angularDrag", &CarBehavior::angularDrag)
      .field("forwardFriction", &CarBehavior::forwardFriction)
      .field("sidewaysFriction", &CarBehavior::sidewaysFriction);
}

const CarBehavior* CarSettings::behavior() const {
  // An index outside the list means no behaviour is chosen, so callers must check for null. With
  // three behaviours, 0 to 2 give one, and -1 or 3 give null.
  if (behaviorSelected < 0 || behaviorSelected >= static_cast<int>(behaviorTypes.size())) return nullptr;
  // The pointer leads into the vector itself, so it must not be kept across a change to
  // behaviorTypes.
  return &behaviorTypes[behaviorSelected];
}

// The clip lists for gear shifts, crashes and blowouts may stay empty: the code that plays them
// checks first and stays silent. The chosen behaviour is held as a position in behaviorTypes, so
// reordering that list picks another one unless behaviorSelected changes with it.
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
      .field("lowBeamHeadlightsKB", &CarSettings::lowBeamHeadlightsKB)
      .field("highBeamHeadlightsKB", &CarSettings::highBeamHeadlightsKB)
      .field("leftIndicatorKB", &CarSettings::leftIndicatorKB)
      .field("rightIndicatorKB", &CarSettings::rightIndicatorKB)
      .field("hazardIndicatorKB", &CarSettings::hazardIndicatorKB)
      .field("useTelemetry", &CarSettings::useTelemetry)
      .field("maxAngularVelocity", &CarSettings::maxAngularVelocity)
      .field("useAutomaticGear", &CarSettings::useAutomaticGear)
      .field("runEngineAtAwake", &CarSettings::runEngineAtAwake)
      .field("autoReverse", &CarSettings::autoReverse)
      .field("autoReset", &CarSettings::autoReset)
      .field("useSkidmarks", &CarSettings::useSkidmarks)
      .field("forwardFriction", &CarSettings::forwardFriction)
      .field("sidewaysFriction", &CarSettings::sidewaysFriction)
      .field("maxBrakeSoundVolume", &CarSettings::maxBrakeSoundVolume)
      .field("maxGearShiftingSoundVolume", &CarSettings::maxGearShiftingSoundVolume)
      .field("maxCrashSoundVolume", &CarSettings::maxCrashSoundVolume)
      .field("maxWindSoundVolume", &CarSettings::maxWindSoundVolume)
      .field("gearShiftingClips", &CarSettings::gearShiftingClips)
      .field("crashClips", &CarSettings::crashClips)
      .field("blowoutClips", &CarSettings::blowoutClips)
      .field("turboClip", &CarSettings::turboClip)
      .field("reversingClip", &CarSettings::reversingClip)
      .field("windClip", &CarSettings::windClip)
      .field("contactParticles", &CarSettings::contactParticles)
      .field("behaviorTypes", &CarSettings::behaviorTypes)
      .field("behaviorSelected", &CarSettings::behaviorSelected)
      .field("grounds", &CarSettings::grounds);
}

}  // namespace kelvard
