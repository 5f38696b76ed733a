#include "vehicles/models/car_controller.h"

#include <algorithm>
#include <cctype>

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
      .field("blowClip", &CarController::blowClip)
      .field("totalGears", &CarController::totalGears)
      .field("gearShiftingDelay", &CarController::gearShiftingDelay)
      .field("gearShiftingThreshold", &CarController::gearShiftingThreshold)
      .field("clutchInertia", &CarController::clutchInertia)
      .field("autoGenerateGearCurves", &CarController::autoGenerateGearCurves)
      .field("engineTorqueCurve", &CarController::engineTorqueCurve)
      .field("engineSound", &CarController::engineSound)
      .field("brakeSound", &CarController::brakeSound)
      .field("crashSound", &CarController::crashSound)
      .field("engineStartClip", &CarController::engineStartClip)
      .field("crashClips", &CarController::crashClips)
      .field("minEngineSoundPitch", &CarController::minEngineSoundPitch)
      .field("maxEngineSoundPitch", &CarController::maxEngineSoundPitch)
      .field("minEngineSoundVolume", &CarController::minEngineSoundVolume)
      .field("maxEngineSoundVolume", &CarController::maxEngineSoundVolume)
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
      .state("engineHeat", &CarController::engineHeat);
  type.method("StartEngine", static_cast<void (CarController::*)()>(&CarController::StartEngine))
      .method("KillEngine", &CarController::KillEngine)
      .method("KillOrStartEngine", &CarController::KillOrStartEngine)
      .method("SetCanControl", &CarController::SetCanControl);
  type.remoteCall("CrashCollisionSound", &CarController::CrashCollisionSound, Caller::Owner);
}

void CarController::onWake() {
  vehicleBehaviour = get<VehicleBehaviour>();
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
  const std::pair<Ref<CarWheel>, Ref<SceneObject>> named[] = {{FrontLeftWheelCollider, FrontLeftWheelTransform},
                                                              {FrontRightWheelCollider, FrontRightWheelTransform},
                                                              {RearLeftWheelCollider, RearLeftWheelTransform},
                                                              {RearRightWheelCollider, RearRightWheelTransform}};
  for (const auto& [wheel, model] : named) {
    if (wheel) wheel->wheelModel = model;
  }
  if (useDamage) {
    dents_.prepare(
        object(), {FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform});
  }
  orgSteerAngle = steerAngle;
  CreateGears();
  if (settings.runEngineAtAwake || externalController) {
    engineRunning = true;
    fuelInput = 1;
  }
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
}

void CarController::CreateGears() {
  if (totalGears < 1) {
    logInfo("Gear can not be 0!");
    totalGears = 6;
  }
  gears = buildGears(maxspeed, gearShiftingThreshold, totalGears);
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

Ref<NetworkView> CarController::ownView() const { return get<NetworkView>(); }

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
  launched = std::clamp(_gasInput >= 0.1f ? launched + _gasInput * frameTime() : launched - frameTime(), 0.0f, 1.0f);
}

void CarController::readInput() {
  if (settings.controllerType != 0) return;
  const float vertical = TouchInput::axis(settings.verticalInput);
  gasInput = vertical;
  brakeInput = vertical <= 0 ? std::min(-vertical, 1.0f) : 0;
  handbrakeInput = TouchInput::isHeld(settings.handbrakeKB) ? 1 : 0;
  steerInput = TouchInput::axis(settings.horizontalInput);
  boostInput = TouchInput::isHeld(settings.boostKB) ? 1 : 0;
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
  _steerInput = steerInput + counterSteerInput();
}

float CarController::forwardVelocity() const { return dot(rigid->velocity(), object().forward()); }

void CarController::onPhysicsStep() {
  deriveInputs();
  const float step = frameTime();
  isSleeping = length(rigid->velocity()) < 0.01f && std::abs(_steerInput) < 0.01f && std::abs(_gasInput) < 0.01f &&
               length(rigid->angularVelocity()) < 0.01f;
  if (maxspeed != orgMaxSpeed || gearShiftingThreshold != orgGearShiftingThreshold || gears.empty()) CreateGears();
  engine();
  if (canControl) {
    gearBox();
    clutch();
  }
  antiRoll();
  driftDetection();
  if (useRevLimiter && engineRPM >= maxEngineRPM) cutGas = true;
  if (engineRPM < 0.95f * maxEngineRPM) cutGas = false;
  if (useFuelConsumption) {
    fuelTank = std::clamp(fuelTank + engineRPM / -10000 * fuelConsumptionRate * step, 0.0f, fuelTankCapacity);
  }
  if (useNOS) nitrous(step);
  if (useEngineHeat) heat(step);
  aids();
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
  rigid->addRelativeForce(-kUp * speed * downForce);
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
    if (blowSound && blowClip) blowSound->playOneShot(blowClip);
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
  const float forward = forwardVelocity();
  const float yawRate = rigid->angularVelocity().y;
  bool allGrounded = true;
  for (const Ref<CarWheel>& wheel : allWheelColliders) {
    allGrounded = allGrounded && wheel->wheelCollider && wheel->wheelCollider->isGrounded();
  }
  if (steeringHelper && allGrounded) {
    // Turns the body a little toward where the front wheels point, and its velocity toward where it faces.
    const float steered = FrontLeftWheelCollider ? FrontLeftWheelCollider->wheelCollider->steerAngle : 0;
    const float velocityAngle = std::clamp(yawRate * std::clamp(forward, -1.0f, 1.0f) * 57.2958f / 3, -45.0f, 45.0f);
    const float difference = steered - velocityAngle;
    rigid->addRelativeTorque(
        kUp * (difference * std::clamp(forward, -10.0f, 10.0f) / 1000 * steerHelperAngularVelStrength / 57.2958f),
        ForceMode::VelocityChange);
    const float yaw = object().eulerAngles().y;
    if (std::abs(oldRotation - yaw) < 10) {
      const Quat turn = rotationAbout(kUp, (yaw - oldRotation) * steerHelperLinearVelStrength * 0.5f);
      rigid->setVelocity(turn * rigid->velocity());
    }
    oldRotation = yaw;
  }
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
  if (ESP) {
    frontSlip = sidewaysSlip(FrontLeftWheelCollider) + sidewaysSlip(FrontRightWheelCollider);
    rearSlip = sidewaysSlip(RearLeftWheelCollider) + sidewaysSlip(RearRightWheelCollider);
    underSteering = std::abs(frontSlip) >= ESPThreshold;
    overSteering = std::abs(rearSlip) >= ESPThreshold;
    ESPAct = underSteering || overSteering;
  }
}

void CarController::audio() {
  if (engineSound) {
    const float t = engineRPM / maxEngineRPM;
    engineSound->pitch = engineRunning ? lerp(minEngineSoundPitch, maxEngineSoundPitch, t) : 0;
    engineSound->volume = engineRunning ? lerp(minEngineSoundVolume, maxEngineSoundVolume, std::max(t, _gasInput)) : 0;
    if (engineRunning && !engineSound->isPlaying()) engineSound->play();
    if (!engineRunning && engineSound->isPlaying()) engineSound->stop();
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
  if (!engineRunning && engineStartClip && engineSound) engineSound->playOneShot(engineStartClip);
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
  if (useDamage) dent(collision);
  if (crashClips.empty() || !crashSound) return;
  Ref<NetworkView> view = ownView();
  if (network().inRoom() && view && view->isMine()) {
    view->call("CrashCollisionSound", RemoteCallTarget::All);
  } else if (!network().inRoom() || !view) {
    CrashCollisionSound();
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
  if (crashClips.empty() || !crashSound) return;
  crashSound->playOneShot(crashClips[crashPick_.range(0, static_cast<int>(crashClips.size()))]);
}

}  // namespace kelvard
