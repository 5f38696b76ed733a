/*
 * Turns the two input axes into a moving car and lets sound, camera and tyre effects follow from
 * its state. The physics step sets wheel torques and steering, then leaves speed, gear, revs and
 * lamp flags on the car, and the frame steps of the car and its audio read them. Each skid mark
 * watches one wheel's sideways slip, shifts the engine note through the audio's shared multiplier
 * and reports the start and end of a slide to the drift manager. The camera depends on none of
 * this and eases after its target once the frame's other updates have run.
 */
#include "vehicles/racing/car_kit.h"

#include <cmath>

#include "platform/input/touch_input.h"
#include "platform/math/rotation.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "vehicles/racing/drift_manager.h"

namespace kelvard {
namespace {

constexpr float kToMph = 2.23694f;  // from metres a second
constexpr float kRolling = 1;       // metres a second below which the brake pedal backs the car up

}  // namespace

void VehicleController2017::describe(Type<VehicleController2017>& type) {
  type.field("frontWheels", &VehicleController2017::frontWheels)
      .field("rearWheels", &VehicleController2017::rearWheels)
      .field("wheelModels", &VehicleController2017::wheelModels)
      .field("motorTorque", &VehicleController2017::motorTorque)
      .field("brakeTorque", &VehicleController2017::brakeTorque)
      .field("maxSteer", &VehicleController2017::maxSteer)
      .field("topSpeed", &VehicleController2017::topSpeed)
      .field("gears", &VehicleController2017::gears)
      .field("brakeLights", &VehicleController2017::brakeLights)
      .field("reverseLights", &VehicleController2017::reverseLights)
      .state("speed", &VehicleController2017::speed)
      .state("currentGear", &VehicleController2017::currentGear)
      .state("revs", &VehicleController2017::revs)
      .state("braking", &VehicleController2017::braking)
      .state("reversing", &VehicleController2017::reversing);
}

void VehicleController2017::onPhysicsStep() {
  const Ref<RigidBody> body = get<RigidBody>();
  if (!body) return;
  // Signed, so it is negative while the car rolls backwards; speed below is the length of the
  // whole velocity and carries no direction.
  const float forward = dot(body->velocity(), object().forward());
  speed = length(body->velocity()) * kToMph;
  // Steering narrows as speed grows: at 55 of 110 the factor is 0.7, so 32 degrees become 22.4,
  // and from top speed on it stays at 0.4, or 12.8 degrees.
  const float steer = TouchInput::axis(Axis::Horizontal) * maxSteer * (1 - 0.6f * clamp01(speed / topSpeed));
  for (const Ref<WheelCollider>& wheel : frontWheels)
    if (wheel) wheel->steerAngle = steer;
  drive(TouchInput::axis(Axis::Vertical), forward);
  const float perGear = topSpeed / static_cast<float>(std::max(gears, 1));
  // With 110 over 5 gears each gear spans 22, so a speed of 50 gives gear 2 and revs of (50 - 44)
  // / 22, about 0.27. The clamp keeps top speed itself, where the division gives 5, in gear 4.
  currentGear = std::clamp(static_cast<int>(speed / perGear), 0, gears - 1);
  revs = clamp01((speed - perGear * static_cast<float>(currentGear)) / perGear);
}

/// Forward on the throttle; against the motion, the brakes; from rest, backwards.
void VehicleController2017::drive(float throttle, float forward) {
  // Within 1 metre a second of rest neither case holds, so a held reverse throttle stops braking
  // there and starts to push the car backwards.
  braking = (throttle < 0 && forward > kRolling) || (throttle > 0 && forward < -kRolling);
  reversing = forward < -kRolling || (throttle < 0 && forward <= kRolling);
  // Reads the speed stored earlier in the same step, so drive must run after it is set.
  const float push = braking || speed >= topSpeed ? 0 : throttle * motorTorque;
  for (const Ref<WheelCollider>& wheel : rearWheels)
    if (wheel) wheel->motorTorque = push;
  // Written on every step, zero included, because a wheel would otherwise keep the last brake
  // torque after the pedal is released.
  for (const auto* axle : {&frontWheels, &rearWheels})
    for (const Ref<WheelCollider>& wheel : *axle)
      if (wheel) wheel->brakeTorque = braking ? brakeTorque * std::abs(throttle) : 0;
}

void VehicleController2017::onFrame() {
  if (brakeLights) brakeLights->setActive(braking);
  if (reverseLights) reverseLights->setActive(reversing);
  size_t model = 0;
  for (const auto* axle : {&frontWheels, &rearWheels})
    for (const Ref<WheelCollider>& wheel : *axle) {
      if (model < wheelModels.size() && wheelModels[model] && wheel)
        wheelModels[model]->setPose(wheel->hubPosition(), wheel->hubRotation());
      // Counts wheels without a collider or model too, so that a gap in one list does not shift
      // the models of the wheels after it.
      ++model;
    }
}

void VehicleAudio2017::describe(Type<VehicleAudio2017>& type) {
  type.field("engine", &VehicleAudio2017::engine)
      .field("gearShift", &VehicleAudio2017::gearShift)
      .field("crash", &VehicleAudio2017::crash)
      .field("garageSceneName", &VehicleAudio2017::garageSceneName)
      .field("lowPitch", &VehicleAudio2017::lowPitch)
      .field("highPitch", &VehicleAudio2017::highPitch)
      .field("crashSpeed", &VehicleAudio2017::crashSpeed)
      .state("pitchMultiplier", &VehicleAudio2017::pitchMultiplier);
}

void VehicleAudio2017::onFirstFrame() {
  car_ = get<VehicleController2017>();
  if (engine && scenes().current() != garageSceneName) engine->play();
}

void VehicleAudio2017::onFrame() {
  if (!engine || !car_) return;
  if (scenes().current() == garageSceneName) return engine->stop();
  // Half way through a gear the default pitches give 1.3, which the slide multiplier then scales.
  engine->pitch = lerp(lowPitch, highPitch, car_->revs) * pitchMultiplier;
  if (car_->currentGear != lastGear_ && gearShift) gearShift->play();
  lastGear_ = car_->currentGear;
}

// Uses the full relative velocity, so a fast glancing touch sounds as well as a head-on one.
void VehicleAudio2017::onCollisionEnter(const Collision& collision) {
  if (crash && length(collision.relativeVelocity) >= crashSpeed) crash->play();
}

void SmoothFollow::describe(Type<SmoothFollow>& type) {
  type.state("target", &SmoothFollow::target)
      .field("distance", &SmoothFollow::distance)
      .field("height", &SmoothFollow::height)
      .field("heightDamping", &SmoothFollow::heightDamping)
      .field("rotationDamping", &SmoothFollow::rotationDamping);
}

void SmoothFollow::onFirstFrame() {
  // A target that is already set is kept. The search runs once, and without a result the camera
  // stays where it is.
  if (!target) target = findWithTag("Player");
}

void SmoothFollow::afterFrame() {
  if (!target) return;
  const float wantedYaw = toEuler(target->rotation()).y;
  const float wantedHeight = target->position().y + height;
  // At 60 frames a second a damping of 3 closes 5 percent of the remaining turn per frame; the
  // clamp stops a long frame from overshooting.
  const float yaw = lerpAngle(toEuler(object().rotation()).y, wantedYaw, clamp01(rotationDamping * frameTime()));
  const float y = lerp(object().position().y, wantedHeight, clamp01(heightDamping * frameTime()));
  // The eased yaw, not the target's own, sets the side the camera stands on, so it swings out in
  // bends. The height is then replaced by its separately eased value.
  Vec3 place = target->position() - fromEuler({0, yaw, 0}) * Vec3(0, 0, distance);
  place.y = y;
  object().setPosition(place);
  object().lookAt(target->position() + kUp);
}

void SkidMarks::describe(Type<SkidMarks>& type) {
  type.field("wheel", &SkidMarks::wheel)
      .field("trail", &SkidMarks::trail)
      .field("smoke", &SkidMarks::smoke)
      .field("slideFrom", &SkidMarks::slideFrom)
      .state("sliding", &SkidMarks::sliding);
}

void SkidMarks::onFirstFrame() {
  if (!wheel) wheel = get<WheelCollider>();
  car_ = inParents<VehicleController2017>();
  audio_ = inParents<VehicleAudio2017>();
  manager_ = findFirst<DriftManager>();
  if (trail) trail->emitting = false;
  if (smoke) smoke->emitting = false;
}

void SkidMarks::onFrame() {
  if (!wheel) return;
  if (manager_) {
    // Hands over the state from the previous frame, since slide updates it further down.
    manager_->isDriftingTemp = sliding;
    manager_->speed = car_ ? car_->speed : 0;
  }
  const auto& hit = wheel->groundHit();
  if (trail && hit) trail->object().setPosition(hit->point + hit->normal * 0.02f);
  // A wheel in the air has no ground hit and therefore ends its slide.
  slide(hit && std::abs(hit->sidewaysSlip) > slideFrom);
}

void SkidMarks::slide(bool now) {
  if (trail) trail->emitting = now;
  if (smoke) {
    smoke->emitting = now;
    if (now && !smoke->isPlaying()) smoke->play();
  }
  // Closes a share of the gap per frame: at 60 frames a second the first sliding frame moves 1 to
  // about 1.07 on the way to 1.4.
  if (audio_) audio_->pitchMultiplier += ((now ? 1.4f : 1.f) - audio_->pitchMultiplier) * clamp01(frameTime() * 10);
  // The end of a slide is told once: every call would leave one more pending end behind.
  if (manager_ && now) manager_->StartDrfit();
  if (manager_ && !now && sliding) manager_->StopDrift();
  // Stored last, because the test for the end of a slide compares the new state with the previous
  // one.
  sliding = now;
}

}  // namespace kelvard
