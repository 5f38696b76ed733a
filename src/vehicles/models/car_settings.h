#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/input/touch_input.h"
#include "platform/math/color.h"
#include "platform/physics/wheel_collider.h"
#include "platform/scene/component.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// How tyres hold on one kind of ground, found by the tag of the surface under the wheel.
struct GroundFriction {
  std::string groundMaterial;  // a surface tag: "Sand", "Grass", "Concrete" ...
  float forwardStiffness = 1;
  float sidewaysStiffness = 1;
  float slip = 0.25f;  // the slip above which the wheel skids, marks and smokes
  float damp = 1;      // the wheel collider's damping rate
  float volume = 1;    // of the skid sound
  Asset<AudioClip> groundSound;
  Color skidmark{0.1f, 0.09f, 0.08f, 0.6f};
  Template groundParticles;  // the smoke or dust that a skidding wheel throws up here

  static void describe(Type<GroundFriction>& type);
};

/// The grounds that cars tell apart; the first one serves wherever nothing else matches.
struct GroundMaterials {
  std::vector<GroundFriction> frictions;
  /// The ground that a terrain counts as, whatever its surface's tag: open land drives as dirt.
  std::string terrainFrictions;

  static void describe(Type<GroundMaterials>& type);
  /// The index of the entry for a surface tag; 0 when none matches.
  int indexOf(std::string_view tag) const;
  /// The index for what a wheel stands on: a terrain by `terrainFrictions`, anything else by its tag.
  int indexUnder(const SceneObject& surface) const;
  /// The entry at `index`, or the first for an index out of range (such as one that came from a peer).
  const GroundFriction& at(int index) const;
};

/// A way of driving that the driving aids and the tyres are held to: which aids are on, and the range that each car's
/// own tuning may take. A car keeps its values where they fall inside the ranges.
struct CarBehavior {
  std::string behaviorName;
  bool steeringHelper = true, tractionHelper = true, ABS = true, ESP = true, TCS = true;
  /// The drift model of the tyres: their grip falls away as the car slides.
  bool applyExternalWheelFrictions = false;
  /// The steering turns the body by itself while the wheels are down, as in an arcade racer.
  bool applyRelativeTorque = false;
  float highSpeedSteerAngleMinimum = 2, highSpeedSteerAngleMaximum = 40;                  // degrees
  float highSpeedSteerAngleAtspeedMinimum = 50, highSpeedSteerAngleAtspeedMaximum = 300;  // km/h
  float steerHelperAngularVelStrengthMinimum = 0, steerHelperAngularVelStrengthMaximum = 1;
  float steerHelperLinearVelStrengthMinimum = 0, steerHelperLinearVelStrengthMaximum = 1;
  float tractionHelperStrengthMinimum = 0, tractionHelperStrengthMaximum = 1;
  float antiRollFrontHorizontalMinimum = 0, antiRollRearHorizontalMinimum = 0;  // newtons
  float gearShiftingDelayMaximum = 0.5f;                                        // seconds
  float angularDrag = 0.05f;                                                    // the least angular drag of the body
  /// The tyres' curves under this behaviour; their stiffness still comes from the ground.
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.75f};
  WheelFrictionCurve sidewaysFriction{0.25f, 1, 0.6f, 0.75f};

  static void describe(Type<CarBehavior>& type);
};

/// The keys and switches that every car shares, and the ground table. Values a designer tunes for all cars at once.
struct CarSettings {
  int controllerType = 0;  // 0 keys, touch stick and buttons; other values read no input
  Axis verticalInput = Axis::Vertical;
  Axis horizontalInput = Axis::Horizontal;
  Key handbrakeKB = Key::Space;
  Key boostKB = Key::LeftShift;
  Key startEngineKB = Key::I;
  Key NGear = Key::N;
  Key shiftGearUp = Key::LeftArrow;
  Key shiftGearDown = Key::RightArrow;
  Key lowBeamHeadlightsKB = Key::L;   // toggles
  Key highBeamHeadlightsKB = Key::K;  // while held
  Key leftIndicatorKB = Key::Z, rightIndicatorKB = Key::V, hazardIndicatorKB = Key::H;
  bool useTelemetry = false;  // logs each gear change
  float maxAngularVelocity = 6;
  bool useAutomaticGear = true;
  bool runEngineAtAwake = false;
  bool autoReverse = false;
  bool autoReset = true;
  bool useSkidmarks = true;
  /// The traction aid's counterpart on the wheels: how firmly a steered front wheel holds while the car yaws.
  WheelFrictionCurve forwardFriction{0.4f, 1, 0.8f, 0.75f};
  WheelFrictionCurve sidewaysFriction{0.25f, 1, 0.6f, 0.75f};
  float maxBrakeSoundVolume = 0.35f;
  float maxGearShiftingSoundVolume = 0.25f;
  float maxCrashSoundVolume = 1;
  float maxWindSoundVolume = 0.1f;
  std::vector<Asset<AudioClip>> gearShiftingClips;
  std::vector<Asset<AudioClip>> crashClips;
  std::vector<Asset<AudioClip>> blowoutClips;  // of the turbo and the nitrous as they let go
  Asset<AudioClip> turboClip, reversingClip, windClip;
  /// The sparks that fly where a car strikes something.
  Template contactParticles;
  /// The behaviours to choose from, and the one in force; none is in force below 0.
  std::vector<CarBehavior> behaviorTypes;
  int behaviorSelected = -1;
  GroundMaterials grounds;

  static void describe(Type<CarSettings>& type);
  /// The behaviour in force, or none.
  const CarBehavior* behavior() const;
};

}  // namespace kelvard
