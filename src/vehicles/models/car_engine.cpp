/*
 * Works out the engine's revs from gas, idle and wheel speed, and picks the gear and clutch that
 * tie the two together. The clutch runs from 0, where the wheels drive the revs, to 1, where they
 * are cut off. The clutch step also sets the idle input that the rev target reads, and the gear
 * box reads the speed and the leave to reverse that the engine step works out. Gear changes and a
 * normal start are timed sequences, so their results arrive after a delay and flags hold the state
 * meanwhile.
 */
#include <algorithm>
#include <cmath>

#include "platform/net/network_session.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/network/vehicle_behaviour.h"

// The engine, its turbo, nitrous and heat, the gear box and the clutch, and starting and stopping the engine.

namespace kelvard {
namespace {

constexpr float kSpeedToKmh = 3.6f;

}  // namespace

void CarController::turbo(float step) {
  if (!turboSound) {
    turboSound = makeSource("Turbo", settings.turboClip, 0.1f, 0.5f, true);
    turboSound->highPassCutoff = 10000;
    turboSound->play();
  }
  // The tenth power keeps the turbo quiet until near full: gas at 0.8 gives about 3 of 30, gas at
  // 1 gives all 30.
  const float spool =
      std::clamp(30 * std::pow(_gasInput, 10.0f) + 30 * std::pow(engineRPM / maxEngineRPM, 10.0f), 0.0f, 30.0f);
  turboBoost += (spool - turboBoost) * clamp01(10 * step);
  // It blows off once as the boost falls away from near full; it must spool up again before the next.
  if (turboBoost >= 25 && turboBoost < 30 * turboSound->volume && !blowing_ && blowSound &&
      !settings.blowoutClips.empty()) {
    blowSound->playOneShot(crashPick_.pick(settings.blowoutClips));
    blowing_ = true;
  }
  // The volume trails the boost at half its rate, so boost under 30 times the volume means it is
  // falling, and boost back above it means a new spool-up.
  if (turboBoost >= 30 * turboSound->volume) blowing_ = false;
  turboSound->volume += (turboBoost / 30 - turboSound->volume) * clamp01(5 * step);
  turboSound->pitch = lerp(std::clamp(turboSound->pitch, 2.0f, 3.0f), 2 * turboBoost / 30, clamp01(5 * step));
}

void CarController::nitrous(float step) {
  // The last 5 can't be burnt. Any frame that fails this test counts towards the 3 seconds of rest
  // before refilling, which runs at two thirds of the burning rate.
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
  // Above the threshold the full cooling rate comes on top of the tenth that is always lost, so
  // the heat hovers near the threshold if that outweighs what the revs add.
  if (engineHeat > engineCoolingWaterThreshold) engineHeat -= engineCoolRate * step;
  engineHeat = std::clamp(engineHeat - engineCoolRate / 10 * step, 15.0f, 120.0f);
}

bool CarController::runsEngine() const {
  if (!engineRunning) return false;
  // In a room, a car driven elsewhere runs its engine here only while its vehicle behaviour is
  // enabled, or if it has none.
  if (network().inRoom()) return drivesHere() || !vehicleBehaviour || vehicleBehaviour->isEnabled();
  return isRacingScene() || !vehicleBehaviour || vehicleBehaviour->isEnabled();
}

void CarController::engine() {
  // Speed and steering limit are set before the early return because a car with a dead engine
  // still rolls and steers. With limits of 40 and 10 degrees, half the high speed gives 25.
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
  // Half the pair is the mean wheel speed. Two wheels at 60 in a gear that tops at 120, clutch
  // released, give 0.5. In reverse the direction turns a negative speed positive, and in neutral
  // it drops the wheels out.
  const float wheelPart = clamp01((1 - clutchInput) * (pair * static_cast<float>(direction) * 0.5f / gearTop));
  const float target = clamp01(_gasInput * clutchInput + idleInput + wheelPart) * maxEngineRPM * 1.1f;
  rawEngineRPM = std::clamp(moveTowards(rawEngineRPM, target, engineInertia * 100), 0.0f, 1.1f * maxEngineRPM);
  rawEngineRPM *= _fuelInput;
  const float step = frameTime();
  // The shown revs follow faster the higher the raw ones are: 5 a second near zero, 50 a second at
  // the maximum.
  engineRPM += (rawEngineRPM - engineRPM) * clamp01(5 * step + 45 * step * clamp01(rawEngineRPM / maxEngineRPM));
  // When no case applies the last answer stands. A driver who brakes to a halt must therefore ease
  // the brake below half before the car may reverse.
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
  // A change of direction just above has already set changingGear, so the same call can't ask for
  // a second shift.
  if (!(externalController || settings.useAutomaticGear) || changingGear) return;
  const int count = static_cast<int>(gears.size());
  const bool spinsForward = FrontLeftWheelCollider && FrontLeftWheelCollider->wheelCollider &&
                            FrontLeftWheelCollider->wheelCollider->rpm() > 0;
  // The gap between the two limits stops the box hunting: with a target of 50 it shifts up at 45
  // and comes back down only below 35.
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
  // Set here, before the sequence starts, so that further requests are dropped until the sequence
  // clears it.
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
  // Reverse has no gear of its own: it is gear 0 with direction -1. Other requests are clamped, so
  // 7 in a box of six gives index 5.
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
  // Full at 0 rpm and gone at minEngineRPM; at half of that it is 0.5, which lifts the revs again
  // without gas.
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
    // The slip fades as the rear wheels near the first shift speed: at half of it, half of
    // clutchInertia is left. Without gas the clutch eases to fully down instead.
    const float slipping = lerp(clutchInertia, 0, clamp01(rear / firstShift));
    clutchInput = lerp(clutchInput, lerp(1, slipping, std::min(std::abs(_gasInput), 1.0f)), ease);
  }
  if (cutGas || handbrakeInput >= 0.1f || NGear) clutchInput = 1;
  clutchInput = clamp01(clutchInput);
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
  // Until this second is over the engine counts as stopped, so the revs stay on their way to zero
  // while the starter sounds.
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
}  // namespace kelvard
