/*
 * Runs the car on two clocks. `onWake` finds the body and wheels, builds gears, sounds and sparks,
 * and applies the selected behaviour. Each frame then decides whether this copy may be driven,
 * reads or holds the raw inputs and updates what is seen and heard, while each physics step moves
 * the engine, gears, aids and forces. Both clocks call `deriveInputs`, which turns raw inputs such
 * as `gasInput` into the underscored ones that drive the car. Gear table and behaviour are rebuilt
 * when a step finds that their stored settings have changed.
 */
#include "vehicles/models/car_controller.h"

#include <algorithm>
#include <cctype>

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/network/vehicle_behaviour.h"

// The car's set-up, who drives it, the inputs and the step that turns them into drive. The engine and gear box are in
// car_engine.cpp, the aids in car_aids.cpp, the sounds in car_sound.cpp, lamps and body in car_looks.cpp, and crashes
// in car_crashes.cpp.

namespace kelvard {

bool isRacingScene() {
  std::string name = scenes().current();
  // The letter is taken as `unsigned char` because `std::tolower` is undefined for negative
  // values, which a plain `char` outside ASCII can have.
  std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return name.find("drift") != std::string::npos;
}

void ConfigureVehicleSubsteps::describe(Type<ConfigureVehicleSubsteps>& type) {
  type.field("speedThreshold", &ConfigureVehicleSubsteps::speedThreshold)
      .field("stepsBelowThreshold", &ConfigureVehicleSubsteps::stepsBelowThreshold)
      .field("stepsAboveThreshold", &ConfigureVehicleSubsteps::stepsAboveThreshold);
}

void CarController::describe(Type<CarController>& type) {
  type.field("FrontLeftWheelTransform", &CarController::FrontLeftWheelTransform)
      .field("FrontRightWheelTransform", &CarController::FrontRightWheelTransform)
      .field("RearLeftWheelTransform", &CarController::RearLeftWheelTransform)
      .field("RearRightWheelTransform", &CarController::RearRightWheelTransform)
      .field("FrontLeftWheelCollider", &CarController::FrontLeftWheelCollider)
      .field("FrontRightWheelCollider", &CarController::FrontRightWheelCollider)
      .field("RearLeftWheelCollider", &CarController::RearLeftWheelCollider)
      .field("RearRightWheelCollider", &CarController::RearRightWheelCollider)
      .field("externalController", &CarController::externalController)
      .field("wheelTypeChoise", &CarController::wheelTypeChoise)
      .field("biasedWheelTorque", &CarController::biasedWheelTorque)
      .field("COM", &CarController::COM)
      .field("finalRatio", &CarController::finalRatio)
      .field("engineTorque", &CarController::engineTorque)
      .field("brakeTorque", &CarController::brakeTorque)
      .field("minEngineRPM", &CarController::minEngineRPM)
      .field("maxEngineRPM", &CarController::maxEngineRPM)
      .field("engineInertia", &CarController::engineInertia)
      .field("useRevLimiter", &CarController::useRevLimiter)
      .field("useClutchMarginAtFirstGear", &CarController::useClutchMarginAtFirstGear)
      .field("steerAngle", &CarController::steerAngle)
      .field("highspeedsteerAngle", &CarController::highspeedsteerAngle)
      .field("highspeedsteerAngleAtspeed", &CarController::highspeedsteerAngleAtspeed)
      .field("steeringSensitivity", &CarController::steeringSensitivity)
      .field("antiRollFrontHorizontal", &CarController::antiRollFrontHorizontal)
      .field("antiRollRearHorizontal", &CarController::antiRollRearHorizontal)
      .field("antiRollVertical", &CarController::antiRollVertical)
      .field("downForce", &CarController::downForce)
      .field("maxspeed", &CarController::maxspeed)
      .field("useFuelConsumption", &CarController::useFuelConsumption)
      .field("fuelTankCapacity", &CarController::fuelTankCapacity)
      .field("fuelConsumptionRate", &CarController::fuelConsumptionRate)
      .field("useEngineHeat", &CarController::useEngineHeat)
      .field("engineCoolingWaterThreshold", &CarController::engineCoolingWaterThreshold)
      .field("engineHeatRate", &CarController::engineHeatRate)
      .field("engineCoolRate", &CarController::engineCoolRate)
      .field("useNOS", &CarController::useNOS)
      .field("NoSConsumption", &CarController::NoSConsumption)
      .field("NOSSound", &CarController::NOSSound)
      .field("blowSound", &CarController::blowSound)
      .field("totalGears", &CarController::totalGears)
      .field("gearShiftingDelay", &CarController::gearShiftingDelay)
      .field("gearShiftingThreshold", &CarController::gearShiftingThreshold)
      .field("clutchInertia", &CarController::clutchInertia)
      .field("autoGenerateGearCurves", &CarController::autoGenerateGearCurves)
      .field("autoGenerateTargetSpeedsForChangingGear", &CarController::autoGenerateTargetSpeedsForChangingGear)
      .field("gears", &CarController::gears)
      .field("engineTorqueCurve", &CarController::engineTorqueCurve)
      .field("audioType", &CarController::audioType)
      .field("autoCreateEngineOffSounds", &CarController::autoCreateEngineOffSounds)
      .field("engineClipHigh", &CarController::engineClipHigh)
      .field("engineClipMed", &CarController::engineClipMed)
      .field("engineClipLow", &CarController::engineClipLow)
      .field("engineClipIdle", &CarController::engineClipIdle)
      .field("engineClipHighOff", &CarController::engineClipHighOff)
      .field("engineClipMedOff", &CarController::engineClipMedOff)
      .field("engineClipLowOff", &CarController::engineClipLowOff)
      .field("engineSoundHigh", &CarController::engineSoundHigh)
      .field("engineSoundMed", &CarController::engineSoundMed)
      .field("engineSoundLow", &CarController::engineSoundLow)
      .field("engineSoundIdle", &CarController::engineSoundIdle)
      .field("engineSoundHighOff", &CarController::engineSoundHighOff)
      .field("engineSoundMedOff", &CarController::engineSoundMedOff)
      .field("engineSoundLowOff", &CarController::engineSoundLowOff)
      .field("brakeSound", &CarController::brakeSound)
      .field("engineStartClip", &CarController::engineStartClip)
      .field("minEngineSoundPitch", &CarController::minEngineSoundPitch)
      .field("maxEngineSoundPitch", &CarController::maxEngineSoundPitch)
      .field("minEngineSoundVolume", &CarController::minEngineSoundVolume)
      .field("maxEngineSoundVolume", &CarController::maxEngineSoundVolume)
      .field("idleEngineSoundVolume", &CarController::idleEngineSoundVolume)
      .field("useTurbo", &CarController::useTurbo)
      .field("useExhaustFlame", &CarController::useExhaustFlame)
      .field("exhaustFlames", &CarController::exhaustFlames)
      .field("exhaustSmokes", &CarController::exhaustSmokes)
      .field("permanentGas", &CarController::permanentGas)
      .field("ExtraRearWheelsTransform", &CarController::ExtraRearWheelsTransform)
      .field("ExtraRearWheelsCollider", &CarController::ExtraRearWheelsCollider)
      .field("applyEngineTorqueToExtraRearWheelColliders", &CarController::applyEngineTorqueToExtraRearWheelColliders)
      .field("SteeringWheel", &CarController::SteeringWheel)
      .field("steeringWheelRotateAround", &CarController::steeringWheelRotateAround)
      .field("steeringWheelAngleMultiplier", &CarController::steeringWheelAngleMultiplier)
      .field("chassis", &CarController::chassis)
      .field("chassisVerticalLean", &CarController::chassisVerticalLean)
      .field("chassisHorizontalLean", &CarController::chassisHorizontalLean)
      .field("lowBeamLights", &CarController::lowBeamLights)
      .field("highBeamLights", &CarController::highBeamLights)
      .field("leftIndicatorLights", &CarController::leftIndicatorLights)
      .field("rightIndicatorLights", &CarController::rightIndicatorLights)
      .field("damageFilter", &CarController::damageFilter)
      .field("maximumContactSparkle", &CarController::maximumContactSparkle)
      .field("angularDragHelper", &CarController::angularDragHelper)
      .field("angularDragHelperStrength", &CarController::angularDragHelperStrength)
      .field("ABS", &CarController::ABS)
      .field("TCS", &CarController::TCS)
      .field("ESP", &CarController::ESP)
      .field("steeringHelper", &CarController::steeringHelper)
      .field("tractionHelper", &CarController::tractionHelper)
      .field("ABSThreshold", &CarController::ABSThreshold)
      .field("TCSStrength", &CarController::TCSStrength)
      .field("ESPThreshold", &CarController::ESPThreshold)
      .field("ESPStrength", &CarController::ESPStrength)
      .field("steerHelperLinearVelStrength", &CarController::steerHelperLinearVelStrength)
      .field("steerHelperAngularVelStrength", &CarController::steerHelperAngularVelStrength)
      .field("tractionHelperStrength", &CarController::tractionHelperStrength)
      .field("applyCounterSteering", &CarController::applyCounterSteering)
      .field("counterSteeringFactor", &CarController::counterSteeringFactor)
      .field("minimumCollisionForce", &CarController::minimumCollisionForce)
      .field("useDamage", &CarController::useDamage)
      .field("damage", &CarController::damage)
      .field("damageMultiplier", &CarController::damageMultiplier)
      .field("configureVehicleSubsteps", &CarController::configureVehicleSubsteps)
      .field("settings", &CarController::settings);
  // `steerAngle` appears here as well as among the fields: it starts as a given setting, which
  // `onWake` copies to `orgSteerAngle`, and is then overwritten as the car drives.
  type.state("speed", &CarController::speed)
      .state("canControl", &CarController::canControl)
      .state("engineRunning", &CarController::engineRunning)
      .state("currentGear", &CarController::currentGear)
      .state("direction", &CarController::direction)
      .state("changingGear", &CarController::changingGear)
      .state("engineRPM", &CarController::engineRPM)
      .state("clutchInput", &CarController::clutchInput)
      .state("gasInput", &CarController::gasInput)
      .state("brakeInput", &CarController::brakeInput)
      .state("steerInput", &CarController::steerInput)
      .state("handbrakeInput", &CarController::handbrakeInput)
      .state("isSleeping", &CarController::isSleeping)
      .state("driftingNow", &CarController::driftingNow)
      .state("NoS", &CarController::NoS)
      .state("repairNow", &CarController::repairNow)
      .state("repaired", &CarController::repaired)
      .state("engineHeat", &CarController::engineHeat)
      .state("turboBoost", &CarController::turboBoost)
      .state("lowBeamHeadLightsOn", &CarController::lowBeamHeadLightsOn)
      .state("highBeamHeadLightsOn", &CarController::highBeamHeadLightsOn)
      .state("indicatorsOn", &CarController::indicatorsOn)
      .state("contactSparkeList", &CarController::contactSparkeList)
      .state("steerAngle", &CarController::steerAngle);
  // `StartEngine` is overloaded, so the cast is needed to pick the version without arguments.
  type.method("StartEngine", static_cast<void (CarController::*)()>(&CarController::StartEngine))
      .method("KillEngine", &CarController::KillEngine)
      .method("KillOrStartEngine", &CarController::KillOrStartEngine)
      .method("SetCanControl", &CarController::SetCanControl);
  type.remoteCall("CrashCollisionSound", &CarController::CrashCollisionSound, Caller::Owner)
      .remoteCall("CrashCollisionParticles", &CarController::CrashCollisionParticles, Caller::Owner);
}

// The order matters. `CheckControl` needs the behaviour and view found above it, the shifting
// threshold must be in range before `CreateGears` builds from it, and `setUpWheels` must fill
// `allWheelColliders` before `applyBehavior` walks it and return the models before the dents are
// prepared.
void CarController::onWake() {
  vehicleBehaviour = get<VehicleBehaviour>();
  networkView = get<NetworkView>();
  rigid = get<RigidBody>();
  CheckControl();
  rigid->maxAngularVelocity = settings.maxAngularVelocity;
  gearShiftingThreshold = std::clamp(gearShiftingThreshold, 0.25f, 0.8f);
  const std::vector<Ref<SceneObject>> wheelModels = setUpWheels();
  if (SteeringWheel) orgSteeringWheelRot = SteeringWheel->localRotation();
  if (useDamage) dents_.prepare(object(), wheelModels);
  orgSteerAngle = steerAngle;
  CreateGears();
  makeSounds();
  makeSparks();
  applyBehavior();
  // Sets the engine running directly, without `StartEngine`. `fuelInput` has to be 1 as well,
  // since `deriveInputs` gives no throttle while the fuel input is zero.
  if (settings.runEngineAtAwake || externalController) {
    engineRunning = true;
    fuelInput = 1;
  }
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
  // Starts the chassis lean from the present velocity, so that the first comparison sees no false
  // jump in speed.
  lastVelocity_ = rigid->velocity();
}

/// Each wheel learns its model and its sub-steps; the models are returned in the order of the named wheels.
std::vector<Ref<SceneObject>> CarController::setUpWheels() {
  allWheelColliders = object().allInChildren<CarWheel>(Inactive::Include);
  for (const Ref<CarWheel>& wheel : allWheelColliders) {
    if (Ref<WheelCollider> collider = wheel->get<WheelCollider>()) {
      collider->speedThreshold = configureVehicleSubsteps.speedThreshold;
      collider->stepsBelowThreshold = configureVehicleSubsteps.stepsBelowThreshold;
      collider->stepsAboveThreshold = configureVehicleSubsteps.stepsAboveThreshold;
    }
  }
  std::vector<std::pair<Ref<CarWheel>, Ref<SceneObject>>> named = {{FrontLeftWheelCollider, FrontLeftWheelTransform},
                                                                   {FrontRightWheelCollider, FrontRightWheelTransform},
                                                                   {RearLeftWheelCollider, RearLeftWheelTransform},
                                                                   {RearRightWheelCollider, RearRightWheelTransform}};
  // Extra wheels and models are paired by index, and the surplus of the longer list is left out:
  // three colliders with two models make two pairs.
  for (size_t i = 0; i < ExtraRearWheelsCollider.size() && i < ExtraRearWheelsTransform.size(); ++i) {
    named.emplace_back(ExtraRearWheelsCollider[i], ExtraRearWheelsTransform[i]);
  }
  std::vector<Ref<SceneObject>> wheelModels;
  for (const auto& [wheel, model] : named) {
    if (wheel) wheel->wheelModel = model;
    // The model is added even if its wheel is missing, and may itself be null, so the first four
    // places always stand for front left, front right, rear left and rear right.
    wheelModels.push_back(model);
  }
  return wheelModels;
}

/// The sparks of a crash, made once and moved to each crash's point.
void CarController::makeSparks() {
  const Ref<SceneObject> sparks = createObject("All Contact Particles", &object());
  if (!settings.contactParticles) return;
  // Emitters start silent. A copy without a particle system is still created but not listed, so
  // `contactSparkeList` may hold fewer than `maximumContactSparkle`.
  for (int i = 0; i < maximumContactSparkle; ++i) {
    const Ref<SceneObject> made = instantiate(settings.contactParticles, {.parent = sparks});
    made->setLocalPosition({});
    if (Ref<ParticleSystem> emitter = made->get<ParticleSystem>()) {
      emitter->emitting = false;
      contactSparkeList.push_back(emitter);
    }
  }
}

void CarController::onEnable() {
  if (externalController) return;
  // The car is passed as a parameter and not captured: the coroutine keeps its own copy of a
  // parameter, while captures live in the lambda object, which is gone once this statement ends.
  // Waiting for the end of the frame also lets listeners added later in the same frame hear the
  // event, and the check covers a car destroyed in between.
  start([](Ref<CarController> car) -> TimedSequence {
    co_await endOfFrame();
    if (car) OnCarPlayerSpawned->raise(*car);
  }(this));
}

// Raised for externally controlled cars too, although `onEnable` does not announce those.
void CarController::onDestroy() { OnCarPlayerDestroyed->raise(*this); }

void CarController::applyBehavior() {
  // Stored before the null check, so that a selection without a behaviour is also remembered and
  // `onPhysicsStep` does not apply it again on each step.
  behaviorApplied_ = settings.behaviorSelected;
  const CarBehavior* behavior = settings.behavior();
  if (!behavior) return;
  steeringHelper = behavior->steeringHelper;
  tractionHelper = behavior->tractionHelper;
  ABS = behavior->ABS;
  ESP = behavior->ESP;
  TCS = behavior->TCS;
  // The car's own tuning is narrowed in place: an angle of 3 under a range of 5 to 40 becomes 5
  // and stays 5 after a switch to a wider range. Each minimum must not exceed its maximum, because
  // `std::clamp` is undefined otherwise.
  highspeedsteerAngle =
      std::clamp(highspeedsteerAngle, behavior->highSpeedSteerAngleMinimum, behavior->highSpeedSteerAngleMaximum);
  highspeedsteerAngleAtspeed = std::clamp(highspeedsteerAngleAtspeed, behavior->highSpeedSteerAngleAtspeedMinimum,
                                          behavior->highSpeedSteerAngleAtspeedMaximum);
  steerHelperAngularVelStrength =
      std::clamp(steerHelperAngularVelStrength, behavior->steerHelperAngularVelStrengthMinimum,
                 behavior->steerHelperAngularVelStrengthMaximum);
  steerHelperLinearVelStrength = std::clamp(steerHelperLinearVelStrength, behavior->steerHelperLinearVelStrengthMinimum,
                                            behavior->steerHelperLinearVelStrengthMaximum);
  tractionHelperStrength = std::clamp(tractionHelperStrength, behavior->tractionHelperStrengthMinimum,
                                      behavior->tractionHelperStrengthMaximum);
  // Anti-roll has only a lower bound, so a car set stiffer than the behaviour asks keeps its own
  // value.
  antiRollFrontHorizontal = std::max(antiRollFrontHorizontal, behavior->antiRollFrontHorizontalMinimum);
  antiRollRearHorizontal = std::max(antiRollRearHorizontal, behavior->antiRollRearHorizontalMinimum);
  gearShiftingDelay = std::clamp(gearShiftingDelay, 0.0f, behavior->gearShiftingDelayMaximum);
  // Here the behaviour's drag is the lower bound and 1 the upper, so its value must not be above
  // 1.
  if (rigid) rigid->angularDrag = std::clamp(rigid->angularDrag, behavior->angularDrag, 1.0f);
  for (const Ref<CarWheel>& wheel : allWheelColliders) wheel->takeBehavior();
}

void CarController::CreateGears() {
  if (totalGears < 1) {
    logInfo("Gear can not be 0!");
    totalGears = 6;
  }
  std::vector<Gear> made = buildGears(maxspeed, gearShiftingThreshold, totalGears);
  // The given shift speeds are copied out of the old table before it is replaced below. If the new
  // table has more gears than the old one, the added gears keep their generated speeds.
  if (!autoGenerateTargetSpeedsForChangingGear) {
    for (size_t i = 0; i < made.size() && i < gears.size(); ++i) {
      made[i].targetSpeedForNextGear = gears[i].targetSpeedForNextGear;
    }
  }
  gears = std::move(made);
  // The curves flow one way or the other: generated ones replace `engineTorqueCurve`, or the given
  // ones replace those in the gear table. Generating also returns the car to first gear, including
  // when a change of `maxspeed` causes a rebuild while driving.
  if (autoGenerateGearCurves) {
    engineTorqueCurve.clear();
    for (const Gear& gear : gears) engineTorqueCurve.push_back(gear.torqueCurve);
    currentGear = 0;
  } else {
    for (size_t i = 0; i < gears.size() && i < engineTorqueCurve.size(); ++i) {
      gears[i].torqueCurve = engineTorqueCurve[i];
    }
  }
  // Leaves exactly one curve for each gear. Surplus curves are dropped and missing ones are filled
  // with a single key of value 1; this comes after the copy above, so the gear table keeps its
  // generated curves for those gears.
  engineTorqueCurve.resize(gears.size(), Curve{{{0, 1}}});
  // `onPhysicsStep` compares against these two values and rebuilds the table when either setting
  // differs, so they must be stored at the end of each build.
  orgMaxSpeed = maxspeed;
  orgGearShiftingThreshold = gearShiftingThreshold;
}

// Falls back to a lookup so that `drivesHere` also gives an answer before `onWake` has stored the
// view.
Ref<NetworkView> CarController::ownView() const { return networkView ? networkView : get<NetworkView>(); }

bool CarController::drivesHere() const {
  Ref<NetworkView> view = ownView();
  return !network().inRoom() || !view || view->isMine();
}

// Runs on every frame, so a value given through `SetCanControl` lasts only until the next one,
// except in the first case: connected but not in a room, where everything stays as it was. In a
// room the car must be both driven and this client's own.
void CarController::CheckControl() {
  if (network().isConnected() && !network().inRoom()) return;
  if (network().inRoom()) {
    canControl = vehicleBehaviour && drivesHere() && vehicleBehaviour->IsBeingDriven;
    if (vehicleBehaviour) vehicleBehaviour->setEnabled(true);
    return;
  }
  // A race needs no vehicle behaviour to grant control, so that component is switched off. The
  // other branches switch it on again and give no control if the car has none.
  if (isRacingScene()) {
    canControl = true;
    if (vehicleBehaviour) vehicleBehaviour->setEnabled(false);
    return;
  }
  canControl = vehicleBehaviour && vehicleBehaviour->IsBeingDriven;
  if (vehicleBehaviour) vehicleBehaviour->setEnabled(true);
}

void CarController::onFrame() {
  CheckControl();
  if (canControl && !externalController) {
    // Must come before `deriveInputs` below, which would otherwise work from the previous frame's
    // keys.
    readInput();
  } else if (!canControl && !externalController && (drivesHere() || !network().inRoom())) {
    // Nobody drives this copy: it holds still where it stands.
    gasInput = 0;
    brakeInput = 0;
    handbrakeInput = 1;
    boostInput = 0;
  }
  deriveInputs();
  audio();
  autoReset();
  // `repair` is called frame after frame until it reports that it is done. `repaired` then stops
  // the calls, and the next line clears the request.
  if (useDamage && repairNow && !repaired) repaired = dents_.repair(frameTime(), damage);
  if (repaired) repairNow = false;
  visuals();
  indicatorTimer += frameTime();
  // Rises with throttle and falls by 1 a second: full throttle fills it from 0 in one second, half
  // throttle in two, and anything under 0.1 lets it drain.
  launched = std::clamp(_gasInput >= 0.1f ? launched + _gasInput * frameTime() : launched - frameTime(), 0.0f, 1.0f);
}

void CarController::readInput() {
  if (settings.controllerType != 0) return;
  const float vertical = permanentGas ? 1 : TouchInput::axis(settings.verticalInput);
  // One axis feeds both pedals. At -0.6, `gasInput` is -0.6 and `brakeInput` 0.6; `deriveInputs`
  // later clamps the negative throttle to 0.
  gasInput = vertical;
  brakeInput = vertical <= 0 ? std::min(-vertical, 1.0f) : 0;
  handbrakeInput = TouchInput::isHeld(settings.handbrakeKB) ? 1 : 0;
  steerInput = TouchInput::axis(settings.horizontalInput);
  boostInput = TouchInput::isHeld(settings.boostKB) ? 1 : 0;
  switchLamps();
  if (TouchInput::wasPressed(settings.startEngineKB)) {
    if (engineRunning) {
      KillEngine();
    } else {
      StartEngine();
    }
  }
  NGear = TouchInput::isHeld(settings.NGear);
  if (!settings.useAutomaticGear) {
    if (TouchInput::wasPressed(settings.shiftGearUp)) GearShiftUp();
    if (TouchInput::wasPressed(settings.shiftGearDown)) GearShiftDown();
  }
}

// Called from both the frame and the physics step, so it computes each result afresh from the raw
// inputs and never adds to an earlier result. Keep it that way, or the outcome would depend on how
// many steps fall in a frame.
void CarController::deriveInputs() {
  const bool automatic = externalController || settings.useAutomaticGear;
  if (fuelTank <= 0) KillEngine();
  _fuelInput = fuelTank > 0 ? fuelInput : 0;
  const bool forward = direction == 1;
  if (_fuelInput <= 0 || changingGear || cutGas) {
    _gasInput = 0;
  } else if (automatic && !semiAutomaticGear) {
    // With an automatic box the pedals swap roles unless the direction is 1. In reverse, a raw
    // brake of 0.6 becomes a throttle of 0.6, and the raw throttle becomes the brake. Neutral,
    // direction 0, swaps them too.
    _gasInput = std::clamp(forward ? gasInput : brakeInput, 0.0f, 1.0f);
  } else {
    _gasInput = std::clamp(gasInput, 0.0f, 1.0f);
  }
  if (automatic && !semiAutomaticGear) {
    _brakeInput = cutGas ? 0 : std::clamp(forward ? brakeInput : gasInput, 0.0f, 1.0f);
  } else {
    _brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
  }
  // Boost needs more than 5 percent in the bottle and at least half throttle; below either, the
  // held key has no effect.
  _boostInput = useNOS && NoS > 5 && _gasInput >= 0.5f ? boostInput : 0;
  // A drift angle of 0.4 with the factor 0.5 adds 0.2, so a steer input of 0.5 becomes 0.7. The
  // sum is not clamped here.
  _counterSteerInput = applyCounterSteering ? driftAngle * counterSteeringFactor : 0;
  _steerInput = steerInput + _counterSteerInput;
}

// Speed along the car's nose, in the body's velocity units: negative in reverse and near zero in a
// pure sideways slide.
float CarController::forwardVelocity() const { return dot(rigid->velocity(), object().forward()); }

void CarController::onPhysicsStep() {
  deriveInputs();
  const float step = frameTime();
  // All four must be tiny at once, so a parked car with the wheel turned or the throttle pressed
  // does not count as sleeping.
  isSleeping = length(rigid->velocity()) < 0.01f && std::abs(_steerInput) < 0.01f && std::abs(_gasInput) < 0.01f &&
               length(rigid->angularVelocity()) < 0.01f;
  if (maxspeed != orgMaxSpeed || gearShiftingThreshold != orgGearShiftingThreshold || gears.empty()) CreateGears();
  if (settings.behaviorSelected != behaviorApplied_) applyBehavior();
  engine();
  engineSounds();
  // The box and clutch are worked only where the car may be controlled; on other copies these two
  // calls leave the gear and clutch input alone.
  if (canControl) {
    gearBox();
    clutch();
  }
  reversingAlarm();
  antiRoll();
  driftDetection();
  // The gap between the limits keeps the limiter from flickering. With a maximum of 7000, throttle
  // is cut at 7000 and returns below 6650. The flag reaches the throttle at the next
  // `deriveInputs`.
  if (useRevLimiter && engineRPM >= maxEngineRPM) cutGas = true;
  if (engineRPM < 0.95f * maxEngineRPM) cutGas = false;
  if (useFuelConsumption) {
    // At 7000 rpm and a rate of 0.1 the tank loses 0.07 a second, so 60 lasts about 857 seconds.
    // At zero, `deriveInputs` kills the engine.
    fuelTank = std::clamp(fuelTank + engineRPM / -10000 * fuelConsumptionRate * step, 0.0f, fuelTankCapacity);
  }
  if (useTurbo) turbo(step);
  if (useNOS) nitrous(step);
  if (useEngineHeat) heat(step);
  aids();
  const CarBehavior* behavior = settings.behavior();
  if (behavior && behavior->applyRelativeTorque && RearLeftWheelCollider && RearLeftWheelCollider->wheelCollider &&
      RearLeftWheelCollider->wheelCollider->isGrounded()) {
    // An extra yaw in proportion to steering and throttle. The direction factor reverses it when
    // backing up and removes it in neutral, and the raw steer input keeps counter-steering out of
    // it.
    rigid->addRelativeTorque(kUp * (steerInput * _gasInput * static_cast<float>(direction)), ForceMode::Acceleration);
  }
  // Set again on each step, so the centre of mass follows if the `COM` object is moved relative to
  // the car.
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
  // Pushes along the car's own down axis and not the world's: at 100 km/h and 25 newtons for each
  // km/h, that is 2500 newtons toward its floor.
  rigid->addRelativeForce(-kUp * speed * downForce);
}

void CarController::autoReset() {
  if (!settings.autoReset || speed >= 5 || rigid->isKinematic() || !drivesHere()) return;
  const float roll = object().eulerAngles().z;
  // Roll runs from 0 to 360, so a lean of 20 degrees the other way reads 340 and still counts as
  // upright. Such a reading restarts the count, while the return above leaves it unchanged.
  if (roll <= 60 || roll >= 300) {
    resetTime = 0;
    return;
  }
  resetTime += frameTime();
  if (resetTime <= 3) return;
  // Lifts the car by 3 and keeps only its heading. Clearing both velocities afterwards stops it
  // from carrying its old tumble into the new pose.
  object().setPose(object().position() + kUp * 3.0f, fromEuler(0, object().eulerAngles().y, 0));
  rigid->setVelocity({});
  rigid->setAngularVelocity({});
  resetTime = 0;
}

float CarController::driveShare(const CarWheel& wheel) const {
  const auto is = [&](const Ref<CarWheel>& named) { return named.get() == &wheel; };
  const bool front = is(FrontLeftWheelCollider) || is(FrontRightWheelCollider);
  const bool rear = is(RearLeftWheelCollider) || is(RearRightWheelCollider);
  // Tested before the layout, so the extra axle follows its own switch: it can be driven even when
  // the layout is front-wheel drive.
  if (isExtraRearWheel(wheel)) return applyEngineTorqueToExtraRearWheelColliders ? 1 : 0;
  switch (wheelTypeChoise) {
    case WheelType::FWD: return front ? 1 : 0;
    case WheelType::RWD: return rear ? 1 : 0;
    case WheelType::AWD: return 1;
    // With 60 percent to the rear, each front wheel gets 0.4 and each rear wheel 0.6. The share is
    // for one wheel and is not halved between left and right.
    case WheelType::BIASED: return front ? (100 - biasedWheelTorque) / 100 : rear ? biasedWheelTorque / 100 : 0;
  }
  return 0;
}

bool CarController::isExtraRearWheel(const CarWheel& wheel) const {
  // Compares addresses, so the wheel passed in must be the very component held in the list and not
  // a copy.
  return std::ranges::any_of(ExtraRearWheelsCollider,
                             [&](const Ref<CarWheel>& extra) { return extra.get() == &wheel; });
}
}  // namespace kelvard
