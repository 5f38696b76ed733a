/*
 * Drives a tank by turning its left and right wheels with different torques. Each physics step, on
 * the owner's copy alone, reads the input, derives speed, reversing and engine revs from the body
 * and wheels, then sets torques and finally dust and exhaust. The frame pass has no such check: it
 * settles canControl, which the next physics step obeys, and moves the wheel models and engine
 * sound. The emitters' state travels separately in OnSerializeState.
 */
#include "vehicles/models/tank_body_controller.h"

#include "match/director/room_multiplayer_menu.h"
#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {
namespace {

constexpr std::string_view kControllerTypeKey = "ControllerType";  // 0 for the on-screen stick, else tilt
constexpr float kReversingRpm = 50;  // below it, a backward input reverses instead of braking
constexpr float kEngineRpmPerWheelRpm = 5;
constexpr float kSpinOnTheSpot = 0.35f;  // of the steering, above which a tank turning where it stands throws dust

// The input is the gain in forward speed over one physics step, so a gain of 0.5 gives a drag of
// 0.05, and slowing down gives 0.
float dragFor(float acceleration) { return clamp01(acceleration / 10); }

/// The four values of an emitter that go in the stream, written or read in place.
bool syncEmitter(StateStream& stream, ParticleSystem& emitter) {
  // The locals start with the emitter's present values, so the one sync call below can send them
  // when writing and replace them when reading.
  bool on = emitter.emitting;
  float rate = emitter.rate, startSpeed = emitter.speed.y, startSize = emitter.size.y;
  if (!stream.sync(on, rate, startSpeed, startSize)) return false;
  if (stream.isWriting()) return true;
  // One NaN or infinite value spoils the sum, so a single test covers all three. The values are
  // dropped, yet true is returned, since the stream is still in step for the next emitter.
  if (!std::isfinite(rate + startSpeed + startSize)) return true;
  emitter.emitting = on;
  emitter.rate = std::max(rate, 0.0f);
  emitter.speed = Vec2(startSpeed);
  emitter.size = Vec2(startSize);
  return true;
}

}  // namespace

void TankBodyController::describe(Type<TankBodyController>& type) {
  type.field("leftWheels", &TankBodyController::leftWheels)
      .field("rightWheels", &TankBodyController::rightWheels)
      .field("leftWheelModels", &TankBodyController::leftWheelModels)
      .field("rightWheelModels", &TankBodyController::rightWheelModels)
      .field("wheelParticles", &TankBodyController::wheelParticles)
      .field("normalExhaust", &TankBodyController::normalExhaust)
      .field("heavyExhaust", &TankBodyController::heavyExhaust)
      .field("wheelSlip", &TankBodyController::wheelSlip)
      .field("engineSounds", &TankBodyController::engineSounds)
      .field("minEngineRPM", &TankBodyController::minEngineRPM)
      .field("maxEngineRPM", &TankBodyController::maxEngineRPM)
      .field("engineTorque", &TankBodyController::engineTorque)
      .field("brakeTorque", &TankBodyController::brakeTorque)
      .field("maxSpeed", &TankBodyController::maxSpeed)
      .field("steerTorque", &TankBodyController::steerTorque);
  type.state("canControl", &TankBodyController::canControl)
      .state("reversing", &TankBodyController::reversing)
      .state("motorInput", &TankBodyController::motorInput)
      .state("steerInput", &TankBodyController::steerInput)
      .state("speed", &TankBodyController::speed)
      .state("engineRPM", &TankBodyController::engineRPM);
}

void TankBodyController::onWake() {
  vehicle_ = get<VehicleBehaviour>();
  body_ = get<RigidBody>();
  engineRPM = minEngineRPM;
}

void TankBodyController::onFrame() {
  const Ref<RoomMultiplayerMenu> room = RoomMultiplayerMenu::instance;
  // While the room's menu is running, only the owner may control the tank; without it, a driver in
  // the vehicle is enough.
  const bool roomRunning = room && room->isEnabled() && room->object().isActive();
  canControl = vehicle_ && vehicle_->IsBeingDriven && (!roomRunning || vehicle_->isMine());
  accelerometerSteering = preferences().getInt(kControllerTypeKey, 0) != 0;
  animateWheels();
  engineSound();
}

// The order matters: reversing needs this step's motorInput, and drive() needs reversing and
// speed.
void TankBodyController::onPhysicsStep() {
  if (!isMine() || !body_) return;
  readInput();
  speed = length(body_->velocity()) * 3.6f;
  const float forward = dot(body_->velocity(), object().forward());
  acceleration = forward - lastForward_;
  lastForward_ = forward;
  body_->drag = dragFor(acceleration);
  const float firstLeft = leftWheels.empty() ? 0 : leftWheels.front()->rpm();
  const float firstRight = rightWheels.empty() ? 0 : rightWheels.front()->rpm();
  // The rpm is signed, so a tank already rolling backward stays below the limit and goes on
  // reversing. At 120 rpm a backward input brakes; at 40 it reverses.
  reversing = motorInput < 0 && firstLeft < kReversingRpm;
  // Both sides at 100 rpm give 600 + 200 * 5 = 1600. The sum is taken before the absolute value,
  // so sides turning against each other cancel toward idle.
  engineRPM =
      std::clamp(minEngineRPM + std::abs(firstLeft + firstRight) * kEngineRpmPerWheelRpm, minEngineRPM, maxEngineRPM);
  drive();
  dust();
}

void TankBodyController::readInput() {
  // Zeroed rather than left alone, or the last input would go on driving the tank after control is
  // lost. Two zeros also make drive() apply the holding brake.
  if (!canControl) {
    motorInput = steerInput = 0;
    return;
  }
  motorInput = TouchInput::axis(Axis::Vertical);
  steerInput = TouchInput::axis(Axis::Horizontal);
}

void TankBodyController::drive() {
  // Forward turns both sides alike and steering turns them against each other; a backward input brakes until the
  // tank has all but stopped, then reverses.
  const bool braking = motorInput < 0 && !reversing;
  const float push = braking ? 0 : motorInput;
  // At or above maxSpeed neither the push nor the steering gets torque until the tank slows.
  const float pull = speed < maxSpeed ? engineTorque : 0;
  // Tracks that nobody drives hold the tank where it is.
  const float hold = !canControl || (motorInput == 0 && steerInput == 0) ? brakeTorque : 0;
  const auto side = [&](const std::vector<Ref<WheelCollider>>& wheels, float command) {
    for (const Ref<WheelCollider>& wheel : wheels) {
      // Full forward with half right steering asks 1.5 of the left side, clamped to 1, and 0.5 of
      // the right: 3000 against 1500 newton metres, which turns the tank right.
      wheel->motorTorque = pull * std::clamp(command, -1.0f, 1.0f);
      wheel->brakeTorque = braking ? brakeTorque * -motorInput : hold;
    }
  };
  side(leftWheels, push + steerInput);
  side(rightWheels, push - steerInput);
  // The tracks' grip resists a turn more than their torque can overcome, so the hull is helped round.
  const bool grounded = !leftWheels.empty() && leftWheels.at(leftWheels.size() / 2)->isGrounded();
  // The help stops once the hull yaws at 1 radian a second, which keeps a held turn from speeding
  // up without end.
  if (canControl && grounded && std::abs(body_->angularVelocity().y) < 1) {
    body_->addRelativeTorque(kUp * steerInput * steerTorque, ForceMode::Acceleration);
  }
}

void TankBodyController::animateWheels() {
  const auto side = [&](const std::vector<Ref<WheelCollider>>& wheels, const std::vector<Ref<SceneObject>>& models) {
    // Wheels and models pair by index, and the shorter list ends the loop.
    for (size_t i = 0; i < wheels.size() && i < models.size(); ++i) {
      if (!models[i]) continue;
      models[i]->setPosition(wheels[i]->hubPosition());
      // One rpm is 6 degrees a second, so 60 rpm over a 0.02 s frame adds 7.2 degrees to the
      // model's present rotation.
      models[i]->rotate({wheels[i]->rpm() * 6 * frameTime(), 0, 0});
    }
  };
  side(leftWheels, leftWheelModels);
  side(rightWheels, rightWheelModels);
}

void TankBodyController::engineSound() {
  const bool driven = vehicle_ && vehicle_->IsBeingDriven;
  for (const Ref<AudioSource>& source : engineSounds) {
    if (!source) continue;
    source->mute = !driven;
    if (driven && !source->isPlaying()) source->play();
    // Pitch runs from 0.6 at idle to 1.4 at top revs; with limits of 600 and 4000, 2300 rpm gives
    // 1.0.
    source->pitch = 0.6f + 0.8f * clamp01((engineRPM - minEngineRPM) / (maxEngineRPM - minEngineRPM));
  }
}

void TankBodyController::dust() {
  size_t i = 0;
  for (const auto* side : {&leftWheels, &rightWheels}) {
    for (const Ref<WheelCollider>& wheel : *side) {
      if (i >= wheelParticles.size()) return;
      // The index runs on from the left side into the right, and a missing emitter still uses up
      // its place, so later wheels keep their own.
      const Ref<ParticleSystem>& emitter = wheelParticles[i++];
      if (emitter) emitter->emitting = wheel->isGrounded() && speed > 3;
    }
  }
  // Gas and steering add up, so half of each already counts as full effort and raises the normal
  // exhaust from 4 to 14.
  const float effort = clamp01(std::abs(motorInput) + std::abs(steerInput));
  if (normalExhaust) normalExhaust->rate = 4 + 10 * effort;
  if (heavyExhaust) heavyExhaust->emitting = effort > 0.8f;
  if (wheelSlip) wheelSlip->emitting = std::abs(steerInput) > kSpinOnTheSpot && speed < 5;
}

// Missing emitters put nothing in the stream, so sender and receiver must have the same ones in
// the same order. The first failed sync ends the pass and leaves the remaining emitters as they
// were.
void TankBodyController::OnSerializeState(StateStream& stream) {
  if (!network().inRoom()) return;
  for (const Ref<ParticleSystem>& emitter : wheelParticles) {
    if (!emitter) continue;
    bool playing = emitter->emitting;
    if (!stream.sync(playing)) return;
    if (stream.isReading()) emitter->emitting = playing;
  }
  for (const Ref<ParticleSystem>& emitter : {normalExhaust, heavyExhaust, wheelSlip}) {
    if (emitter && !syncEmitter(stream, *emitter)) return;
  }
}

}  // namespace kelvard
