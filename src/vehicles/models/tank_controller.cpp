#include "vehicles/models/tank_controller.h"

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/scene/type.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {
namespace {

/// The curve that `maxSpeed` gives: full pull at a standstill, none at the top speed, flat at both ends.
Curve pullBySpeed(float top) {
  Curve curve;
  for (int step = 0; step <= 8; ++step) {
    const float u = static_cast<float>(step) / 8;
    curve.keys.push_back({u * top, 2 * u * u * u - 3 * u * u + 1});
  }
  return curve;
}

}  // namespace

void TankWheel::describe(Type<TankWheel>& type) {
  type.field("wheelModel", &TankWheel::wheelModel).state("wheelRotation", &TankWheel::wheelRotation);
}

void TankWheel::onWake() {
  rigid = inParents<RigidBody>();
  tankController = inParents<TankController>();
  wheelCollider = get<WheelCollider>();
}

void TankWheel::ApplyMotorTorque(float torque) {
  const bool tooFast = tankController && tankController->speed > tankController->maxSpeed;
  wheelCollider->motorTorque = tooFast || !wheelCollider->isGrounded() ? 0 : torque;
}

void TankWheel::ApplyBrakeTorque(float torque) { wheelCollider->brakeTorque = torque; }

void TankWheel::onPhysicsStep() {
  if (!tankController || !tankController->drivesHere()) return;
  wheelRPMToSpeed = wheelCollider->rpm() * wheelCollider->radius / 2.9f * tankController->object().localScale().y;
}

void TankWheel::onFrame() {
  if (!wheelModel || !tankController) return;
  if (tankController->drivesHere()) wheelRotation = repeat(wheelRotation + wheelCollider->rpm() * 6 * frameTime(), 360);
  wheelModel->setPose(wheelCollider->hubPosition(),
                      wheelCollider->object().rotation() * rotationAbout(kRight, wheelRotation));
}

void TankController::Settings::describe(Type<Settings>& type) {
  type.field("gasInput", &Settings::gasInput)
      .field("steerInput", &Settings::steerInput)
      .field("startEngineKB", &Settings::startEngineKB)
      .field("headlightsKB", &Settings::headlightsKB)
      .field("fireKB", &Settings::fireKB)
      .field("changeAmmunation", &Settings::changeAmmunation)
      .field("mainGunXInput", &Settings::mainGunXInput)
      .field("mainGunYInput", &Settings::mainGunYInput)
      .field("maxAngularVelocity", &Settings::maxAngularVelocity);
}

void TankController::describe(Type<TankController>& type) {
  type.field("COM", &TankController::COM)
      .field("engineTorque", &TankController::engineTorque)
      .field("brakeTorque", &TankController::brakeTorque)
      .field("minEngineRPM", &TankController::minEngineRPM)
      .field("maxEngineRPM", &TankController::maxEngineRPM)
      .field("maxSpeed", &TankController::maxSpeed)
      .field("steerTorque", &TankController::steerTorque)
      .field("engineRunningAudio", &TankController::engineRunningAudio)
      .field("brakeAudio", &TankController::brakeAudio)
      .field("engineStartUpAudioClip", &TankController::engineStartUpAudioClip)
      .field("headLights", &TankController::headLights)
      .field("settings", &TankController::settings);
  type.state("speed", &TankController::speed)
      .state("canControl", &TankController::canControl)
      .state("engineRunning", &TankController::engineRunning)
      .state("gasInput", &TankController::gasInput)
      .state("steerInput", &TankController::steerInput)
      .state("direction", &TankController::direction)
      .state("headLightsOn", &TankController::headLightsOn);
  type.method("StartEngine", &TankController::StartEngine).method("KillEngine", &TankController::KillEngine);
}

void TankController::onWake() {
  rigid = get<RigidBody>();
  rigid->maxAngularVelocity = settings.maxAngularVelocity;
  vehicleBehaviour = get<VehicleBehaviour>();
  allWheelColliders = object().allInChildren<TankWheel>(Inactive::Include);
  for (const Ref<TankWheel>& wheel : allWheelColliders) {
    (object().pointToLocal(wheel->object().position()).x > 0 ? wheelColliders_R : wheelColliders_L).push_back(wheel);
  }
  if (COM) rigid->setCenterOfMass(object().pointToLocal(COM->position()));
  CheckControl();
}

bool TankController::drivesHere() const {
  Ref<NetworkView> view = get<NetworkView>();
  return !network().inRoom() || !view || view->isMine();
}

void TankController::CheckControl() {
  if (!vehicleBehaviour) {
    canControl = true;
  } else if (!vehicleBehaviour->IsBeingDriven) {
    canControl = false;
  } else {
    canControl = drivesHere();
  }
}

float TankController::throttle() const {
  return fuelInput > 0.25f ? clamp01(direction == 1 ? gasInput : brakeInput) : 0;
}

void TankController::onFrame() {
  CheckControl();
  sounds();
  if (canControl && TouchInput::wasPressed(settings.headlightsKB)) headLightsOn = !headLightsOn;
  if (headLights && headLights->isActive() != headLightsOn) headLights->setActive(headLightsOn);
}

void TankController::onPhysicsStep() {
  engineRunning = !vehicleBehaviour || vehicleBehaviour->IsBeingDriven;
  readInput();
  drive();
  if (maxSpeed != orgMaxSpeed) {
    engineTorqueCurve = pullBySpeed(maxSpeed);
    orgMaxSpeed = maxSpeed;
  }
  const auto mean = [](const std::vector<Ref<TankWheel>>& side) {
    float sum = 0;
    for (const Ref<TankWheel>& wheel : side) sum += wheel->wheelRPMToSpeed;
    return side.empty() ? 0 : sum / static_cast<float>(side.size());
  };
  averageWheelColliderRPM_L = mean(wheelColliders_L);
  averageWheelColliderRPM_R = mean(wheelColliders_R);
}

void TankController::readInput() {
  const bool driven = !vehicleBehaviour || vehicleBehaviour->IsBeingDriven;
  if (network().inRoom() && !drivesHere()) return;  // the stream brings them
  if (!driven) {
    gasInput = brakeInput = steerInput = fuelInput = 0;
    return;
  }
  gasInput = TouchInput::axis(settings.gasInput);
  steerInput = TouchInput::axis(settings.steerInput);
  brakeInput = std::clamp(-gasInput, 0.0f, 1.0f);
}

void TankController::drive() {
  speed = length(rigid->velocity()) * 3.6f;
  fuelInput = engineRunning ? 1 : 0;
  const float step = frameTime();
  const float wheels = std::abs(averageWheelColliderRPM_L + averageWheelColliderRPM_R) * 0.5f / maxSpeed;
  const float target = std::clamp(
      (minEngineRPM + lerp(minEngineRPM, maxEngineRPM, clamp01(wheels))) * clamp01(throttle() + std::abs(steerInput)),
      minEngineRPM, maxEngineRPM);
  engineRPM += (fuelInput * (target + flutter_.range(-50.0f, 50.0f)) - engineRPM) * clamp01(2 * step);
  if (!drivesHere()) return;
  const float forward = dot(rigid->velocity(), object().forward());
  direction = gasInput < 0 && forward < 1 && canGoReverseNow ? -1 : 1;
  if (brakeInput > 0.1f && speed < 5) reverseDelay += step;
  if (brakeInput > 0 && forward > 1) reverseDelay = 0;
  canGoReverseNow = reverseDelay >= 0.5f;
  const float push = throttle() * static_cast<float>(direction);
  const float pull = engineTorque * engineTorqueCurve.evaluate(speed) * fuelInput;
  const float brake = brakeTorque * clamp01(direction == 1 ? brakeInput : gasInput);
  for (const Ref<TankWheel>& wheel : wheelColliders_L) {
    wheel->ApplyMotorTorque(pull * std::clamp(steerInput + push, -1.0f, 1.0f));
    wheel->ApplyBrakeTorque(brake);
  }
  for (const Ref<TankWheel>& wheel : wheelColliders_R) {
    wheel->ApplyMotorTorque(pull * std::clamp(push - steerInput, -1.0f, 1.0f));
    wheel->ApplyBrakeTorque(brake);
  }
  const auto middleGrounded = [](const std::vector<Ref<TankWheel>>& side) {
    return !side.empty() && side[side.size() / 2]->wheelCollider->isGrounded();
  };
  if ((middleGrounded(wheelColliders_L) || middleGrounded(wheelColliders_R)) &&
      std::abs(rigid->angularVelocity().y) < 1) {
    rigid->addRelativeTorque(kUp * steerInput * steerTorque * fuelInput, ForceMode::Acceleration);
  }
}

void TankController::sounds() {
  const float ease = clamp01(10 * frameTime());
  if (engineRunningAudio) {
    const float volume =
        std::clamp(clamp01(throttle() + std::abs(steerInput * 0.5f)), minEngineSoundVolume, maxEngineSoundVolume);
    const float pitch =
        engineRunning ? lerp(minEngineSoundPitch, maxEngineSoundPitch, clamp01(engineRPM / maxEngineRPM)) : 0;
    engineRunningAudio->volume += (volume - engineRunningAudio->volume) * ease;
    engineRunningAudio->pitch += (pitch - engineRunningAudio->pitch) * ease;
    if (engineRunning && !engineRunningAudio->isPlaying()) engineRunningAudio->play();
  }
  if (!brakeAudio) return;
  if (drivesHere()) {
    const float rpm = wheelColliders_L.size() > 2 ? wheelColliders_L[2]->wheelCollider->rpm() : 0;
    BrakeSoundVol = maxBrakeSoundVolume * clamp01(clamp01(brakeInput) * clamp01(rpm / 50));
  }
  brakeAudio->volume = BrakeSoundVol;
}

void TankController::StartEngine() {
  if (!engineRunning) start(StartEngineDelayed());
}

void TankController::SetEngine(bool state) {
  if (state) {
    StartEngine();
  } else {
    engineRunning = false;
  }
}

TimedSequence TankController::StartEngineDelayed() {
  engineRunning = false;
  engineStarting = true;
  if (engineStartUpAudioClip && engineRunningAudio) engineRunningAudio->playOneShot(engineStartUpAudioClip);
  co_await seconds(1);
  engineRunning = true;
  co_await seconds(1);
  engineStarting = false;
}

}  // namespace kelvard
