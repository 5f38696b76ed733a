#include "vehicles/models/car_controller.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {
namespace {

constexpr float kSpeedToKmh = 3.6f;
constexpr float kSparkReach = 10;  // metres from the car's origin to the farthest point its body can strike

bool inRacingScene() {
  std::string name = scenes().current();
  std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return name.find("drift") != std::string::npos;
}

}  // namespace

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
  type.method("StartEngine", static_cast<void (CarController::*)()>(&CarController::StartEngine))
      .method("KillEngine", &CarController::KillEngine)
      .method("KillOrStartEngine", &CarController::KillOrStartEngine)
      .method("SetCanControl", &CarController::SetCanControl);
  type.remoteCall("CrashCollisionSound", &CarController::CrashCollisionSound, Caller::Owner)
      .remoteCall("CrashCollisionParticles", &CarController::CrashCollisionParticles, Caller::Owner);
}

void CarController::onWake() {
  vehicleBehaviour = get<VehicleBehaviour>();
  networkView = get<NetworkView>();
  rigid = get<RigidBody>();
  CheckControl();
  rigid->maxAngularVelocity = settings.maxAngularVelocity;
  gearShiftingThreshold = std::clamp(gearShiftingThreshold, 0.25f, 0.8f);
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
  for (size_t i = 0; i < ExtraRearWheelsCollider.size() && i < ExtraRearWheelsTransform.size(); ++i) {
    named.emplace_back(ExtraRearWheelsCollider[i], ExtraRearWheelsTransform[i]);
  }
  std::vector<Ref<SceneObject>> wheelModels;
  for (const auto& [wheel, model] : named) {
    if (wheel) wheel->wheelModel = model;
    wheelModels.push_back(model);
  }
  if (SteeringWheel) orgSteeringWheelRot = SteeringWheel->localRotation();
  if (useDamage) dents_.prepare(object(), wheelModels);
  orgSteerAngle = steerAngle;
  CreateGears();
  makeSounds();
  const Ref<SceneObject> sparks = createObject("All Contact Particles", &object());
  if (settings.contactParticles) {
    for (int i = 0; i < maximumContactSparkle; ++i) {
      const Ref<SceneObject> made = instantiate(settings.contactParticles, {.parent = sparks});
      made->setLocalPosition({});
      if (Ref<ParticleSystem> emitter = made->get<ParticleSystem>()) {
        emitter->emitting = false;
        contactSparkeList.push_back(emitter);
      }
    }
  }
  applyBehavior();
  if (settings.runEngineAtAwake || externalController) {
    engineRunning = true;
    fuelInput = 1;
  }
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
  lastVelocity_ = rigid->velocity();
}

void CarController::onEnable() {
  if (externalController) return;
  start([](Ref<CarController> car) -> TimedSequence {
    co_await endOfFrame();
    if (car) OnCarPlayerSpawned->raise(*car);
  }(this));
}

void CarController::onDestroy() { OnCarPlayerDestroyed->raise(*this); }

void CarController::applyBehavior() {
  behaviorApplied_ = settings.behaviorSelected;
  const CarBehavior* behavior = settings.behavior();
  if (!behavior) return;
  steeringHelper = behavior->steeringHelper;
  tractionHelper = behavior->tractionHelper;
  ABS = behavior->ABS;
  ESP = behavior->ESP;
  TCS = behavior->TCS;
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
  antiRollFrontHorizontal = std::max(antiRollFrontHorizontal, behavior->antiRollFrontHorizontalMinimum);
  antiRollRearHorizontal = std::max(antiRollRearHorizontal, behavior->antiRollRearHorizontalMinimum);
  gearShiftingDelay = std::clamp(gearShiftingDelay, 0.0f, behavior->gearShiftingDelayMaximum);
  if (rigid) rigid->angularDrag = std::clamp(rigid->angularDrag, behavior->angularDrag, 1.0f);
  for (const Ref<CarWheel>& wheel : allWheelColliders) wheel->takeBehavior();
}

Ref<AudioSource> CarController::makeSource(const char* name, const Asset<AudioClip>& clip, float minDistance,
                                           float maxDistance, bool loop) {
  // Beside the car's own sounds, which its vehicle quietens while nobody drives it.
  if (!allAudioSources) {
    const Ref<SceneObject> holder =
        vehicleBehaviour && vehicleBehaviour->audioHolder ? vehicleBehaviour->audioHolder : Ref<SceneObject>(&object());
    allAudioSources = createObject("All Audio Sources", holder);
  }
  const Ref<SceneObject> holder = createObject(name, allAudioSources);
  return holder->add<AudioSource>([&](AudioSource& source) {
    source.clip = clip;
    source.loop = loop;
    source.volume = 0;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
  });
}

Ref<AudioSource> CarController::playOnce(const char* name, const Asset<AudioClip>& clip, float volume,
                                         float minDistance, float maxDistance) {
  if (!clip) return {};
  const Ref<AudioSource> source = makeSource(name, clip, minDistance, maxDistance, false);
  source->volume = volume;
  source->play();
  destroy(source->object(), clip->length + 0.1f);
  return source;
}

void CarController::makeSounds() {
  // The engine's loops, each made from its clip where the car names no source of its own.
  const auto loop = [&](Ref<AudioSource>& source, const char* name, const Asset<AudioClip>& clip) {
    if (!source && clip) source = makeSource(name, clip, 5, 80, true);
  };
  const auto offTwin = [&](Ref<AudioSource>& source, const char* name, const Asset<AudioClip>& clip,
                           const Ref<AudioSource>& on) {
    if (!clip && (!autoCreateEngineOffSounds || !on)) return;
    loop(source, name, clip ? clip : on->clip);
  };
  if (audioType != AudioType::Off) {
    loop(engineSoundHigh, "Engine High", engineClipHigh);
    offTwin(engineSoundHighOff, "Engine High Off", engineClipHighOff, engineSoundHigh);
    if (audioType != AudioType::OneSource) {
      loop(engineSoundLow, "Engine Low", engineClipLow);
      offTwin(engineSoundLowOff, "Engine Low Off", engineClipLowOff, engineSoundLow);
    }
    if (audioType == AudioType::ThreeSource) {
      loop(engineSoundMed, "Engine Medium", engineClipMed);
      offTwin(engineSoundMedOff, "Engine Medium Off", engineClipMedOff, engineSoundMed);
    }
    loop(engineSoundIdle, "Engine Idle", engineClipIdle);
  }
  if (!reversingSound && settings.reversingClip)
    reversingSound = makeSource("Reversing", settings.reversingClip, 1, 10, true);
  if (!windSound && settings.windClip) windSound = makeSource("Wind", settings.windClip, 1, 10, true);
}

void CarController::CreateGears() {
  if (totalGears < 1) {
    logInfo("Gear can not be 0!");
    totalGears = 6;
  }
  std::vector<Gear> made = buildGears(maxspeed, gearShiftingThreshold, totalGears);
  if (!autoGenerateTargetSpeedsForChangingGear) {
    for (size_t i = 0; i < made.size() && i < gears.size(); ++i) {
      made[i].targetSpeedForNextGear = gears[i].targetSpeedForNextGear;
    }
  }
  gears = std::move(made);
  if (autoGenerateGearCurves) {
    engineTorqueCurve.clear();
    for (const Gear& gear : gears) engineTorqueCurve.push_back(gear.torqueCurve);
    currentGear = 0;
  } else {
    for (size_t i = 0; i < gears.size() && i < engineTorqueCurve.size(); ++i) {
      gears[i].torqueCurve = engineTorqueCurve[i];
    }
  }
  engineTorqueCurve.resize(gears.size(), Curve{{{0, 1}}});
  orgMaxSpeed = maxspeed;
  orgGearShiftingThreshold = gearShiftingThreshold;
}

Ref<NetworkView> CarController::ownView() const { return networkView ? networkView : get<NetworkView>(); }

bool CarController::drivesHere() const {
  Ref<NetworkView> view = ownView();
  return !network().inRoom() || !view || view->isMine();
}

void CarController::CheckControl() {
  if (network().isConnected() && !network().inRoom()) return;
  if (network().inRoom()) {
    canControl = vehicleBehaviour && drivesHere() && vehicleBehaviour->IsBeingDriven;
    if (vehicleBehaviour) vehicleBehaviour->setEnabled(true);
    return;
  }
  if (inRacingScene()) {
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
  if (useDamage && repairNow && !repaired) repaired = dents_.repair(frameTime(), damage);
  if (repaired) repairNow = false;
  visuals();
  indicatorTimer += frameTime();
  launched = std::clamp(_gasInput >= 0.1f ? launched + _gasInput * frameTime() : launched - frameTime(), 0.0f, 1.0f);
}

void CarController::readInput() {
  if (settings.controllerType != 0) return;
  const float vertical = permanentGas ? 1 : TouchInput::axis(settings.verticalInput);
  gasInput = vertical;
  brakeInput = vertical <= 0 ? std::min(-vertical, 1.0f) : 0;
  handbrakeInput = TouchInput::isHeld(settings.handbrakeKB) ? 1 : 0;
  steerInput = TouchInput::axis(settings.horizontalInput);
  boostInput = TouchInput::isHeld(settings.boostKB) ? 1 : 0;
  if (TouchInput::wasPressed(settings.lowBeamHeadlightsKB)) lowBeamHeadLightsOn = !lowBeamHeadLightsOn;
  highBeamHeadLightsOn = TouchInput::isHeld(settings.highBeamHeadlightsKB);
  const auto toggle = [&](Key key, IndicatorsOn side) {
    if (!TouchInput::wasPressed(key)) return;
    indicatorsOn = indicatorsOn == side ? IndicatorsOn::Off : side;
    indicatorTimer = 0;
  };
  toggle(settings.rightIndicatorKB, IndicatorsOn::Right);
  toggle(settings.leftIndicatorKB, IndicatorsOn::Left);
  toggle(settings.hazardIndicatorKB, IndicatorsOn::All);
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

void CarController::visuals() {
  const bool blink = std::fmod(indicatorTimer, 1.0f) < 0.5f;
  const auto shine = [](const std::vector<Ref<Light>>& lights, bool on) {
    for (const Ref<Light>& light : lights) {
      if (light && light->isEnabled() != on) light->setEnabled(on);
    }
  };
  shine(lowBeamLights, lowBeamHeadLightsOn);
  shine(highBeamLights, highBeamHeadLightsOn);
  shine(leftIndicatorLights, blink && (indicatorsOn == IndicatorsOn::Left || indicatorsOn == IndicatorsOn::All));
  shine(rightIndicatorLights, blink && (indicatorsOn == IndicatorsOn::Right || indicatorsOn == IndicatorsOn::All));
  if (SteeringWheel && FrontLeftWheelCollider && FrontLeftWheelCollider->wheelCollider) {
    const float turn = FrontLeftWheelCollider->wheelCollider->steerAngle * steeringWheelAngleMultiplier;
    const Vec3 axis = steeringWheelRotateAround == SteeringWheelAxis::XAxis   ? Vec3(1, 0, 0)
                      : steeringWheelRotateAround == SteeringWheelAxis::YAxis ? Vec3(0, 1, 0)
                                                                              : Vec3(0, 0, 1);
    SteeringWheel->setLocalRotation(orgSteeringWheelRot * rotationAbout(axis, -turn));
  }
  if (chassis && frameTime() > 0) {
    // The body sits back as the car pulls away, dips as it brakes and leans out of a turn.
    const Vec3 acceleration = object().directionToLocal(rigid->velocity() - lastVelocity_) / frameTime();
    const float pitch =
        std::clamp(-acceleration.z * chassisVerticalLean / 10, -chassisVerticalLean, chassisVerticalLean);
    const float roll = std::clamp(-rigid->angularVelocity().y * speed / 100 * chassisHorizontalLean,
                                  -chassisHorizontalLean, chassisHorizontalLean);
    const Vec3 lean = toEuler(chassis->localRotation());
    const float ease = clamp01(5 * frameTime());
    chassis->setLocalRotation(fromEuler(lerp(std::remainder(lean.x, 360.0f), pitch, ease), 0,
                                        lerp(std::remainder(lean.z, 360.0f), roll, ease)));
  }
  lastVelocity_ = rigid->velocity();
  const bool flame = useExhaustFlame && engineRunning &&
                     (cutGas || _boostInput > 0 || (changingGear && engineRPM > 0.6f * maxEngineRPM));
  for (const Ref<ParticleSystem>& emitter : exhaustFlames) {
    if (emitter) emitter->emitting = flame;
  }
  for (const Ref<ParticleSystem>& emitter : exhaustSmokes) {
    if (!emitter) continue;
    emitter->emitting = engineRunning;
    emitter->rate = 6 + 30 * clamp01(engineRPM / maxEngineRPM) * std::max(_gasInput, 0.2f);
  }
}

void CarController::deriveInputs() {
  const bool automatic = externalController || settings.useAutomaticGear;
  if (fuelTank <= 0) KillEngine();
  _fuelInput = fuelTank > 0 ? fuelInput : 0;
  const bool forward = direction == 1;
  if (_fuelInput <= 0 || changingGear || cutGas) {
    _gasInput = 0;
  } else if (automatic && !semiAutomaticGear) {
    _gasInput = std::clamp(forward ? gasInput : brakeInput, 0.0f, 1.0f);
  } else {
    _gasInput = std::clamp(gasInput, 0.0f, 1.0f);
  }
  if (automatic && !semiAutomaticGear) {
    _brakeInput = cutGas ? 0 : std::clamp(forward ? brakeInput : gasInput, 0.0f, 1.0f);
  } else {
    _brakeInput = std::clamp(brakeInput, 0.0f, 1.0f);
  }
  _boostInput = useNOS && NoS > 5 && _gasInput >= 0.5f ? boostInput : 0;
  _counterSteerInput = applyCounterSteering ? driftAngle * counterSteeringFactor : 0;
  _steerInput = steerInput + _counterSteerInput;
}

float CarController::forwardVelocity() const { return dot(rigid->velocity(), object().forward()); }

void CarController::onPhysicsStep() {
  deriveInputs();
  const float step = frameTime();
  isSleeping = length(rigid->velocity()) < 0.01f && std::abs(_steerInput) < 0.01f && std::abs(_gasInput) < 0.01f &&
               length(rigid->angularVelocity()) < 0.01f;
  if (maxspeed != orgMaxSpeed || gearShiftingThreshold != orgGearShiftingThreshold || gears.empty()) CreateGears();
  if (settings.behaviorSelected != behaviorApplied_) applyBehavior();
  engine();
  engineSounds();
  if (canControl) {
    gearBox();
    clutch();
  }
  if (reversingSound) {
    const bool reversing = direction == -1 && engineRunning;
    reversingSound->volume = reversing ? 1 : 0;
    if (reversing && !reversingSound->isPlaying()) reversingSound->play();
    if (!reversing && reversingSound->isPlaying()) reversingSound->stop();
  }
  antiRoll();
  driftDetection();
  if (useRevLimiter && engineRPM >= maxEngineRPM) cutGas = true;
  if (engineRPM < 0.95f * maxEngineRPM) cutGas = false;
  if (useFuelConsumption) {
    fuelTank = std::clamp(fuelTank + engineRPM / -10000 * fuelConsumptionRate * step, 0.0f, fuelTankCapacity);
  }
  if (useTurbo) turbo(step);
  if (useNOS) nitrous(step);
  if (useEngineHeat) heat(step);
  aids();
  const CarBehavior* behavior = settings.behavior();
  if (behavior && behavior->applyRelativeTorque && RearLeftWheelCollider && RearLeftWheelCollider->wheelCollider &&
      RearLeftWheelCollider->wheelCollider->isGrounded()) {
    rigid->addRelativeTorque(kUp * (steerInput * _gasInput * static_cast<float>(direction)), ForceMode::Acceleration);
  }
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
  rigid->addRelativeForce(-kUp * speed * downForce);
}

void CarController::turbo(float step) {
  if (!turboSound) {
    turboSound = makeSource("Turbo", settings.turboClip, 0.1f, 0.5f, true);
    turboSound->highPassCutoff = 10000;
    turboSound->play();
  }
  const float spool =
      std::clamp(30 * std::pow(_gasInput, 10.0f) + 30 * std::pow(engineRPM / maxEngineRPM, 10.0f), 0.0f, 30.0f);
  turboBoost += (spool - turboBoost) * clamp01(10 * step);
  // It blows off once as the boost falls away from near full; it must spool up again before the next.
  if (turboBoost >= 25 && turboBoost < 30 * turboSound->volume && !blowing_ && blowSound &&
      !settings.blowoutClips.empty()) {
    blowSound->playOneShot(crashPick_.pick(settings.blowoutClips));
    blowing_ = true;
  }
  if (turboBoost >= 30 * turboSound->volume) blowing_ = false;
  turboSound->volume += (turboBoost / 30 - turboSound->volume) * clamp01(5 * step);
  turboSound->pitch = lerp(std::clamp(turboSound->pitch, 2.0f, 3.0f), 2 * turboBoost / 30, clamp01(5 * step));
}

void CarController::nitrous(float step) {
  if (boostInput >= 0.8f && _gasInput >= 0.8f && NoS > 5) {
    NoS -= NoSConsumption * step;
    NoSRegenerateTime = 0;
    if (NOSSound && !NOSSound->isPlaying()) NOSSound->play();
    return;
  }
  if (NoS < 100 && NoSRegenerateTime > 3) NoS = std::min(NoS + NoSConsumption / 1.5f * step, 100.0f);
  NoSRegenerateTime += step;
  if (NOSSound && NOSSound->isPlaying()) {
    NOSSound->stop();
    if (blowSound && !settings.blowoutClips.empty()) {
      blowSound->playOneShot(crashPick_.pick(settings.blowoutClips));
    }
  }
}

void CarController::heat(float step) {
  engineHeat += engineRPM / 10000 * engineHeatRate * step;
  if (engineHeat > engineCoolingWaterThreshold) engineHeat -= engineCoolRate * step;
  engineHeat = std::clamp(engineHeat - engineCoolRate / 10 * step, 15.0f, 120.0f);
}

bool CarController::runsEngine() const {
  if (!engineRunning) return false;
  if (network().inRoom()) return drivesHere() || !vehicleBehaviour || vehicleBehaviour->isEnabled();
  return inRacingScene() || !vehicleBehaviour || vehicleBehaviour->isEnabled();
}

void CarController::engine() {
  speed = length(rigid->velocity()) * kSpeedToKmh;
  steerAngle = orgSteerAngle + (highspeedsteerAngle - orgSteerAngle) * clamp01(speed / highspeedsteerAngleAtspeed);
  if (!runsEngine()) {
    rawEngineRPM = moveTowards(rawEngineRPM, 0, engineInertia * 100);
    engineRPM = lerp(engineRPM, rawEngineRPM, 5 * frameTime());
    return;
  }
  const bool front = wheelTypeChoise == WheelType::FWD;
  const Ref<CarWheel>& left = front ? FrontLeftWheelCollider : RearLeftWheelCollider;
  const Ref<CarWheel>& right = front ? FrontRightWheelCollider : RearRightWheelCollider;
  const float pair = (left ? left->wheelRPMToSpeed : 0) + (right ? right->wheelRPMToSpeed : 0);
  const auto gearTop = static_cast<float>(std::max(gears.at(currentGear).maxSpeed, 1));
  const float wheelPart = clamp01((1 - clutchInput) * (pair * static_cast<float>(direction) * 0.5f / gearTop));
  const float target = clamp01(_gasInput * clutchInput + idleInput + wheelPart) * maxEngineRPM * 1.1f;
  rawEngineRPM = std::clamp(moveTowards(rawEngineRPM, target, engineInertia * 100), 0.0f, 1.1f * maxEngineRPM);
  rawEngineRPM *= _fuelInput;
  const float step = frameTime();
  engineRPM += (rawEngineRPM - engineRPM) * clamp01(5 * step + 45 * step * clamp01(rawEngineRPM / maxEngineRPM));
  if (externalController || settings.autoReverse) {
    canGoReverseNow = true;
  } else if (_brakeInput < 0.5f && speed < 5) {
    canGoReverseNow = true;
  } else if (_brakeInput > 0 && forwardVelocity() > 1) {
    canGoReverseNow = false;
  }
}

void CarController::gearBox() {
  const bool automatic = (externalController || settings.useAutomaticGear) && !semiAutomaticGear;
  const float forward = forwardVelocity();
  if (!externalController && automatic && !changingGear) {
    if (brakeInput > 0.9f && forward < 1 && canGoReverseNow && direction != -1) shift(-1);
    if (brakeInput < 0.1f && forward > -1 && direction == -1) shift(0);
  }
  if (!(externalController || settings.useAutomaticGear) || changingGear) return;
  const int count = static_cast<int>(gears.size());
  const bool spinsForward = FrontLeftWheelCollider && FrontLeftWheelCollider->wheelCollider &&
                            FrontLeftWheelCollider->wheelCollider->rpm() > 0;
  if (currentGear < count - 1 && speed >= 0.9f * static_cast<float>(gears[currentGear].targetSpeedForNextGear) &&
      spinsForward && !(semiAutomaticGear && direction == -1)) {
    shift(currentGear + 1);
  } else if (currentGear >= 1 && direction != -1 &&
             speed < 0.7f * static_cast<float>(gears[currentGear - 1].targetSpeedForNextGear)) {
    shift(currentGear - 1);
  }
}

void CarController::shift(int gear) {
  if (changingGear) return;
  changingGear = true;
  start(changeGear(gear));
}

TimedSequence CarController::changeGear(int gear) {
  changingGear = true;
  if (settings.useTelemetry) logInfo("Shifted to: {}", gear);
  if (!settings.gearShiftingClips.empty()) {
    const auto& clip = crashPick_.pick(settings.gearShiftingClips);
    gearShiftingSound = playOnce("Gear Shifting", clip, settings.maxGearShiftingSoundVolume, 1, 5);
  }
  co_await seconds(gearShiftingDelay);
  if (gear == -1) {
    currentGear = 0;
    direction = NGear ? 0 : -1;
  } else {
    currentGear = std::clamp(gear, 0, static_cast<int>(gears.size()) - 1);
    direction = NGear ? 0 : 1;
  }
  changingGear = false;
}

void CarController::GearShiftUp() {
  if (currentGear < static_cast<int>(gears.size()) - 1) shift(currentGear + 1);
}

void CarController::GearShiftDown() {
  if (currentGear > 0) shift(currentGear - 1);
}

void CarController::clutch() {
  const float step = frameTime();
  idleInput = engineRunning ? 1 - clamp01(engineRPM / minEngineRPM) : 0;
  const float ease = clamp01(5 * step);
  if (currentGear > 0) {
    clutchInput = lerp(clutchInput, changingGear ? 1.0f : 0.0f, ease);
  } else if (useClutchMarginAtFirstGear && launched < 0.25f) {
    // At a standstill the clutch is fully down, never a division by nothing.
    clutchInput = lerp(clutchInput, speed > 1 ? 1 / speed : 1.0f, ease);
  } else {
    const float rear = ((RearLeftWheelCollider ? RearLeftWheelCollider->wheelRPMToSpeed : 0) +
                        (RearRightWheelCollider ? RearRightWheelCollider->wheelRPMToSpeed : 0)) *
                       0.5f;
    const auto firstShift = static_cast<float>(std::max(gears.front().targetSpeedForNextGear, 1));
    const float slipping = lerp(clutchInertia, 0, clamp01(rear / firstShift));
    clutchInput = lerp(clutchInput, lerp(1, slipping, std::min(std::abs(_gasInput), 1.0f)), ease);
  }
  if (cutGas || handbrakeInput >= 0.1f || NGear) clutchInput = 1;
  clutchInput = clamp01(clutchInput);
}

void CarController::antiRoll() {
  const auto travel = [](const Ref<CarWheel>& wheel) {
    if (!wheel || !wheel->wheelCollider || !wheel->wheelCollider->isGrounded()) return 1.0f;
    return 1 - wheel->wheelCollider->compression();
  };
  const auto push = [&](const Ref<CarWheel>& wheel, float force) {
    if (!wheel || !wheel->wheelCollider || !wheel->wheelCollider->isGrounded()) return;
    rigid->addForceAtPosition(object().up() * force, wheel->object().position());
  };
  const auto bar = [&](const Ref<CarWheel>& a, const Ref<CarWheel>& b, float stiffness) {
    if (stiffness == 0) return;
    const float force = (travel(a) - travel(b)) * stiffness;
    push(a, -force);
    push(b, force);
  };
  bar(FrontLeftWheelCollider, FrontRightWheelCollider, antiRollFrontHorizontal);
  bar(RearLeftWheelCollider, RearRightWheelCollider, antiRollRearHorizontal);
  bar(FrontLeftWheelCollider, RearLeftWheelCollider, antiRollVertical);
  bar(FrontRightWheelCollider, RearRightWheelCollider, antiRollVertical);
}

void CarController::driftDetection() {
  if (!RearRightWheelCollider || !RearRightWheelCollider->wheelCollider) return;
  const auto& hit = RearRightWheelCollider->wheelCollider->groundHit();
  const float sideways = hit ? hit->sidewaysSlip : 0;
  driftAngle = speed > 1 && driftingNow ? sideways : 0;
  driftingNow = std::abs(sideways) > 0.25f;
}

void CarController::aids() {
  const auto sidewaysSlip = [](const Ref<CarWheel>& wheel) {
    if (!wheel || !wheel->wheelCollider || !wheel->wheelCollider->groundHit()) return 0.0f;
    return wheel->wheelCollider->groundHit()->sidewaysSlip;
  };
  const Vec3 up = object().up();
  const float yawRate = rigid->angularVelocity().y;
  if (steeringHelper) steeringAid(frameTime());
  if (tractionHelper) {
    Vec3 planar = rigid->velocity() - up * dot(rigid->velocity(), up);
    planar = length(planar) < 0.00001f ? Vec3(0) : normalize(planar);
    angle = -std::asin(std::clamp(dot(cross(object().forward(), planar), up), -1.0f, 1.0f));
    angularVelo = yawRate;
    for (const Ref<CarWheel>& wheel : {FrontLeftWheelCollider, FrontRightWheelCollider}) {
      if (!wheel || !wheel->wheelCollider) continue;
      wheel->tractionHelpedSidewaysStiffness = angle * wheel->wheelCollider->steerAngle < 0
                                                   ? 1 - clamp01(tractionHelperStrength * std::abs(angularVelo))
                                                   : 1;
    }
  }
  if (angularDragHelper) rigid->angularDrag = 10 * clamp01(speed * angularDragHelperStrength / 1000);
  if (ESP) {
    frontSlip = sidewaysSlip(FrontLeftWheelCollider) + sidewaysSlip(FrontRightWheelCollider);
    rearSlip = sidewaysSlip(RearLeftWheelCollider) + sidewaysSlip(RearRightWheelCollider);
    underSteering = std::abs(frontSlip) >= ESPThreshold;
    overSteering = std::abs(rearSlip) >= ESPThreshold;
    ESPAct = underSteering || overSteering;
  }
}

void CarController::steeringAid(float step) {
  // Two markers above the car: one turns with the front wheels, one eases toward where the car is going. The body is
  // turned from the second toward the first, and its velocity a little toward where it now faces.
  const auto marker = [&](Ref<SceneObject>& made, const char* name, Vec3 at) {
    if (made) return true;
    if (const Ref<SceneObject> found = object().find(name)) {
      made = found;
      return true;
    }
    made = createObject(name, &object());
    made->setLocalPosition(at);
    made->setLocalScale({0.1f, 0.1f, 3});
    return false;
  };
  const bool steering = marker(steeringDirection, "Steering Direction", {1, 2, 0});
  if (!marker(velocityDirection, "Velocity Direction", {-1, 2, 0}) || !steering) return;
  for (const Ref<CarWheel>& wheel : allWheelColliders) {
    if (!wheel->wheelCollider || !wheel->wheelCollider->isGrounded()) return;
  }
  const float forward = forwardVelocity();
  velocityAngle = rigid->angularVelocity().y * std::clamp(forward, -1.0f, 1.0f) * 57.2958f;
  const Quat wanted = fromEuler(0, std::clamp(velocityAngle / 3, -45.0f, 45.0f), 0);
  velocityDirection->setLocalRotation(slerp(velocityDirection->localRotation(), wanted, clamp01(20 * step)));
  const float steered = FrontLeftWheelCollider && FrontLeftWheelCollider->wheelCollider
                            ? FrontLeftWheelCollider->wheelCollider->steerAngle
                            : 0;
  steeringDirection->setLocalRotation(fromEuler(0, steered, 0));
  const Quat a = steeringDirection->localRotation();
  const Quat b = velocityDirection->localRotation();
  const float sign = a.y > b.y ? 1.0f : -1.0f;
  const float apart = std::abs(dot(a, b)) > 0.999999f ? 0 : angleBetween(a, b);
  // The angle apart is taken in radians: a gentle pull that leaves a slide to the driver.
  rigid->addRelativeTorque(
      kUp * (sign * toRadians(apart) * std::clamp(forward, -10.0f, 10.0f) / 1000 * steerHelperAngularVelStrength),
      ForceMode::VelocityChange);
  const float yaw = object().eulerAngles().y;
  if (std::abs(oldRotation - yaw) < 10) {
    rigid->setVelocity(rotationAbout(kUp, (yaw - oldRotation) * steerHelperLinearVelStrength * 0.5f) *
                       rigid->velocity());
  }
  oldRotation = yaw;
}

EngineLayers EngineLayers::at(float rpm, float maxRpm, float volume) {
  const float t = rpm / maxRpm;
  const auto mix = [](float from, float to, float by) { return lerp(from, to, clamp01(by)); };
  EngineLayers layers;
  if (rpm < maxRpm / 2) {
    const float h = rpm / (maxRpm / 2);
    layers.low = mix(0, 1, h);
    layers.medium = mix(-0.5f, 1, h);
  } else {
    layers.low = mix(1, 0.25f, t);
    layers.medium = mix(1, 0.5f, t);
  }
  layers.high = mix(-1, 1, t);
  layers.low = clamp01(layers.low) * volume;
  layers.medium = clamp01(layers.medium) * volume;
  layers.high = clamp01(layers.high) * volume;
  return layers;
}

void CarController::engineSounds() {
  if (audioType == AudioType::Off) return;
  const float t = engineRPM / maxEngineRPM;
  const float gas = clamp01(_gasInput);
  const float pitch = lerp(minEngineSoundPitch, maxEngineSoundPitch, clamp01(t));
  const EngineLayers layers = EngineLayers::at(engineRPM, maxEngineRPM, maxEngineSoundVolume);
  const float full = maxEngineSoundVolume;
  // A stopped engine is silent: its loops stop rather than play on at no pitch.
  const auto sound = [&](const Ref<AudioSource>& source, float volume) {
    if (!source) return;
    source->volume = volume;
    source->pitch = pitch;
    if (!engineRunning) {
      if (source->isPlaying()) source->stop();
      return;
    }
    if (!source->isPlaying()) source->play();
  };
  switch (audioType) {
    case AudioType::OneSource:
      sound(engineSoundHigh, gas * full);
      sound(engineSoundHighOff, (1 - gas) * full);
      break;
    case AudioType::ThreeSource:
      sound(engineSoundMed, layers.medium * gas);
      sound(engineSoundMedOff, layers.medium * (1 - gas));
      [[fallthrough]];
    case AudioType::TwoSource:
      sound(engineSoundHigh, layers.high * gas);
      sound(engineSoundLow, layers.low * gas);
      sound(engineSoundHighOff, layers.high * (1 - gas));
      sound(engineSoundLowOff, layers.low * (1 - gas));
      break;
    case AudioType::Off: break;
  }
  sound(engineSoundIdle, lerp(engineRunning ? idleEngineSoundVolume : 0, 0, clamp01(t)));
}

void CarController::audio() {
  if (windSound) {
    windSound->volume = clamp01(speed / 300) * settings.maxWindSoundVolume;
    windSound->pitch = crashPick_.range(0.9f, 1.0f);
    if (windSound->volume > 0 && !windSound->isPlaying()) windSound->play();
  }
  if (brakeSound) {
    if (drivesHere()) {
      const float front =
          FrontLeftWheelCollider && FrontRightWheelCollider
              ? FrontLeftWheelCollider->wheelCollider->brakeTorque + FrontRightWheelCollider->wheelCollider->brakeTorque
              : 0;
      const float rpm = FrontLeftWheelCollider ? FrontLeftWheelCollider->wheelCollider->rpm() : 0;
      brakeSound->volume = direction == 1 ? settings.maxBrakeSoundVolume *
                                                clamp01(clamp01(front / (2 * brakeTorque)) * clamp01(rpm / 50))
                                          : 0;
    } else {
      brakeSound->volume = brakeSoundVolume;
    }
    if (brakeSound->volume > 0.01f && !brakeSound->isPlaying()) brakeSound->play();
  }
}

void CarController::autoReset() {
  if (!settings.autoReset || speed >= 5 || rigid->isKinematic() || !drivesHere()) return;
  const float roll = object().eulerAngles().z;
  if (roll <= 60 || roll >= 300) {
    resetTime = 0;
    return;
  }
  resetTime += frameTime();
  if (resetTime <= 3) return;
  object().setPose(object().position() + kUp * 3.0f, fromEuler(0, object().eulerAngles().y, 0));
  rigid->setVelocity({});
  rigid->setAngularVelocity({});
  resetTime = 0;
}

void CarController::StartEngine() {
  if (!engineRunning) start(startEngineSequence());
  CheckControl();
}

void CarController::StartEngine(bool instantStart) {
  if (instantStart) {
    fuelInput = 1;
    engineRunning = true;
  } else {
    start(startEngineSequence());
  }
}

TimedSequence CarController::startEngineSequence() {
  if (!engineRunning && engineStartClip) engineStartSound = playOnce("Engine Start", engineStartClip, 1, 1, 10);
  co_await seconds(1);
  engineRunning = true;
  fuelInput = 1;
}

void CarController::KillEngine() {
  fuelInput = 0;
  engineRunning = false;
}

void CarController::KillOrStartEngine() {
  if (engineRunning) {
    KillEngine();
  } else {
    StartEngine();
  }
}

void CarController::SetEngine(bool state) {
  if (state) {
    StartEngine();
  } else {
    KillEngine();
  }
}

void CarController::onCollisionEnter(const Collision& collision) {
  if (collision.contacts.empty() || length(collision.relativeVelocity) < minimumCollisionForce) return;
  if (canControl && !externalController) OnCarPlayerCollision->raise(*this, collision);
  // The driving copy tells every copy, itself too; the others hear of the crash from it.
  const bool inRoom = network().inRoom() && networkView;
  const bool sends = inRoom && networkView->isMine();
  if (useDamage && damageFilter.has(collision.object().layer())) {
    if (sends) {
      networkView->call("CrashCollisionParticles", RemoteCallTarget::All, collision.contacts.front().point);
    } else if (!inRoom) {
      CrashCollisionParticles(collision.contacts.front().point);
    }
    dent(collision);
  }
  if (settings.crashClips.empty()) return;
  if (collision.ownCollider && object().parent() && &collision.ownCollider->object() == object().parent().get()) return;
  if (sends) {
    networkView->call("CrashCollisionSound", RemoteCallTarget::All);
  } else if (!inRoom) {
    CrashCollisionSound();
  }
}

void CarController::CrashCollisionParticles(Vec3 point) {
  // A peer's point is only taken when it lies at the car: the sparks fly from its own body.
  const Vec3 away = point - object().position();
  if (!(dot(away, away) < kSparkReach * kSparkReach)) return;
  for (const Ref<ParticleSystem>& emitter : contactSparkeList) {
    if (!emitter) continue;
    if (emitter->isPlaying()) break;
    emitter->object().setPosition(point);
    emitter->emitting = true;
    emitter->play();
  }
}

void CarController::dent(const Collision& collision) {
  // Only what strikes square into the body dents it: a scrape along the ground or a wall does not.
  const Vec3 normal = collision.contacts.front().normal;
  const Vec3 direction = collision.relativeVelocity * (1 - std::abs(dot(object().up(), normal)));
  if (length(direction) <= 0) return;
  const float cosine = std::abs(dot(normal, normalized(direction)));
  if (length(direction) * cosine < minimumCollisionForce) return;
  repaired = false;
  localVector = object().directionToLocal(direction) * (damageMultiplier / 50);
  dents_.dent(object(), collision, localVector, cosine, damage);
}

void CarController::CrashCollisionSound() {
  if (settings.crashClips.empty()) return;
  const auto& clip = crashPick_.pick(settings.crashClips);
  crashSound = playOnce("Crash", clip, settings.maxCrashSoundVolume, 5, 20);
}

float CarController::driveShare(const CarWheel& wheel) const {
  const auto is = [&](const Ref<CarWheel>& named) { return named.get() == &wheel; };
  const bool front = is(FrontLeftWheelCollider) || is(FrontRightWheelCollider);
  const bool rear = is(RearLeftWheelCollider) || is(RearRightWheelCollider);
  if (isExtraRearWheel(wheel)) return applyEngineTorqueToExtraRearWheelColliders ? 1 : 0;
  switch (wheelTypeChoise) {
    case WheelType::FWD: return front ? 1 : 0;
    case WheelType::RWD: return rear ? 1 : 0;
    case WheelType::AWD: return 1;
    case WheelType::BIASED: return front ? (100 - biasedWheelTorque) / 100 : rear ? biasedWheelTorque / 100 : 0;
  }
  return 0;
}

bool CarController::isExtraRearWheel(const CarWheel& wheel) const {
  return std::ranges::any_of(ExtraRearWheelsCollider,
                             [&](const Ref<CarWheel>& extra) { return extra.get() == &wheel; });
}

}  // namespace kelvard
