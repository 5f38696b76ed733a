/*
 * Turns a wheel's spring, motor, brake and grip into impulses on its body. beginStep finds the
 * ground and aims three pushes, measureSlip straightens the friction curves at the present slip,
 * beginSubStep applies the last impulses again as a first guess, solve corrects them, and
 * endSubStep moves the wheel on. solve reads what the others stored, so the calls need this order.
 * The spring is solved before the grips, since its impulse is the load that they share.
 */
#include "platform/physics/world/tyre.h"

#include "platform/content/settings.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/rigid_body.h"

namespace kelvard {
namespace {

/// Slip is sliding speed over rolling speed. Below this it is measured against this, or it would have no meaning.
constexpr float kCrawl = 2;      // metres per second
constexpr float kMaxSpin = 400;  // radians per second
/// Ground that is steeper to the wheel than about 70 degrees is a wall, which is the business of the body's colliders.
constexpr float kLeastUprightness = 0.35f;

}  // namespace

void Tyre::Push::aim(const BodyMotion& motion, Vec3 along, Vec3 at) {
  direction = along;
  point = at;
  yield = motion.yieldAlong(along, at);
}

void Tyre::Push::set(BodyMotion& motion, float newImpulse) {
  // The body already carries the old impulse, so only the difference is applied: going from 5 to 7
  // adds 2.
  motion.applyImpulse(direction * (newImpulse - impulse), point);
  impulse = newImpulse;
}

Tyre::Grip Tyre::Grip::at(const WheelFrictionCurve& curve, float strain, float speedPerSlip) {
  const float slip = std::max(strain, 1e-3f) * curve.extremumSlip;
  // `give` follows the straight line from the origin through the curve at this slip: 10 m/s per
  // slip, a slip of 0.2 and a curve value of 0.5 make 4. Up to the peak the limit is the peak's
  // value, beyond it the curve's present one.
  return {speedPerSlip * slip / std::max(curve.evaluate(slip), 1e-6f),
          curve.evaluate(std::max(slip, curve.extremumSlip))};
}

float Tyre::Grip::against(float sliding, float yield, float load) const {
  if (load <= 0 || limit <= 0) return 0;
  // Solves for the impulse and the sliding left after it together. Sliding 2, yield 0.01, give 4
  // and load 100 make -2 / (0.01 + 0.04) = -40; that leaves a sliding of 1.6, and 100 * 1.6 / 4 is
  // 40 again.
  return std::clamp(-sliding / (yield + give / load), -limit * load, limit * load);
}

bool Tyre::demandsMotion() {
  // Stands before the `||`, which could skip it, because each call has to store the brake for the
  // next comparison.
  const bool eased = wheel_->brakeTorque < std::exchange(lastBrake_, wheel_->brakeTorque);
  return eased || std::abs(wheel_->motorTorque) > wheel_->brakeTorque;
}

int Tyre::subStepsAt(float speed) const {
  return std::clamp(speed < wheel_->speedThreshold ? wheel_->stepsBelowThreshold : wheel_->stepsAboveThreshold, 1, 32);
}

float Tyre::inertia() const { return wheel_->mass * wheel_->radius * wheel_->radius / 2; }

/// The ray starts at the top of the pressed wheel, so that a hard landing or a kerb cannot get above it.
void Tyre::feelGround(const RigidBody& body) {
  const SceneObject& mount = wheel_->object();
  const Vec3 up = mount.up();
  const float diameter = 2 * wheel_->radius;
  const QueryFilter filter{
      .layers = settings<PhysicsSettings>().partnersOf(mount.layer()), .triggers = false, .ignore = &body.object()};
  const auto hit =
      physics().raycast(mount.position() + up * wheel_->radius, -up, diameter + wheel_->suspensionDistance, filter);
  if (hit && dot(hit->normal, up) > kLeastUprightness) {
    wheel_->hit_ = WheelHit{hit->collider, hit->point, hit->normal};
    wheel_->drop_ = hit->distance - diameter;
  } else {
    wheel_->hit_.reset();
    wheel_->drop_ = wheel_->suspensionDistance;
    // beginSubStep applies the pushes even in the air, so impulses left here would go on lifting
    // the body.
    support_ = forward_ = sideways_ = {};
  }
}

void Tyre::rollAlong(const RigidBody& body, Vec3 velocity) {
  feelGround(body);
  wheel_->spin_ = dot(velocity, wheel_->object().forward()) / wheel_->radius;
  wheel_->rolledAngle_ = repeat(wheel_->rolledAngle_ + wheel_->spin_ * kPhysicsStep, 2 * kPi);
}

void Tyre::beginStep(const RigidBody& body, const BodyMotion& motion, float restingLoad, float subStep) {
  restingLoad_ = restingLoad;
  subStep_ = subStep;
  feelGround(body);
  if (!wheel_->hit_) return;
  const WheelHit& ground = *wheel_->hit_;
  const Vec3 axle = wheel_->object().rotation() * rotationAbout(kUp, wheel_->steerAngle) * kRight;
  // Cannot vanish: feelGround lets through only normals with more than 0.35 along the mount's up,
  // which is square to the axle.
  const Vec3 ahead = normalized(cross(axle, ground.normal));
  const Vec3 lever = ground.point + ground.normal * wheel_->forceHeight;
  support_.aim(motion, ground.normal, ground.point);
  forward_.aim(motion, ahead, lever);
  sideways_.aim(motion, cross(ground.normal, ahead), lever);
}

void Tyre::measureSlip(const BodyMotion& motion) {
  if (!wheel_->hit_) return;
  const float ahead = forward_.speed(motion);
  const float aside = sideways_.speed(motion);
  const float rim = wheel_->spin_ * wheel_->radius;
  const float rolling = std::max({std::abs(ahead), std::abs(rim), kCrawl});
  const float heading = std::max(std::abs(ahead), kCrawl);
  WheelHit& hit = *wheel_->hit_;
  hit.forwardSlip = (rim - ahead) / rolling;
  hit.sidewaysSlip = std::atan2(aside, heading);

  // 1 at the peak of the grip, whichever way the tyre slips.
  const float strain = std::hypot(hit.forwardSlip / wheel_->forwardFriction.extremumSlip,
                                  hit.sidewaysSlip / wheel_->sidewaysFriction.extremumSlip);
  // Reaches 0 at rest and takes `give` with it, so that `against` then stops the sliding outright,
  // as far as the limit allows.
  const float softness = clamp01(std::max({std::abs(ahead), std::abs(aside), std::abs(rim)}) / kCrawl);
  const float asidePerSlip = std::abs(hit.sidewaysSlip) > 0.01f ? aside / hit.sidewaysSlip : heading;
  forwardGrip_ = Grip::at(wheel_->forwardFriction, strain, rolling * softness);
  sidewaysGrip_ = Grip::at(wheel_->sidewaysFriction, strain, asidePerSlip * softness);
}

void Tyre::beginSubStep(BodyMotion& motion) {
  const float motor = std::isfinite(wheel_->motorTorque) ? wheel_->motorTorque : 0;
  const float driven = wheel_->spin_ + motor * subStep_ / inertia();
  // Dividing by the damping, instead of subtracting it, keeps the spin from changing sign however
  // strong the damping is.
  freeSpin_ = std::clamp(driven / (1 + wheel_->dampingRate * subStep_ / inertia()), -kMaxSpin, kMaxSpin);
  for (const Push* push : {&support_, &forward_, &sideways_}) {
    motion.applyImpulse(push->direction * push->impulse, push->point);
  }
}

void Tyre::solve(BodyMotion& motion) {
  if (!wheel_->hit_) {
    wheel_->spin_ = moveTowards(freeSpin_, 0.0f, std::max(wheel_->brakeTorque, 0.0f) * subStep_ / inertia());
    return;
  }
  solveSpring(motion);
  solveRolling(motion);
  sideways_.set(motion, sidewaysGrip_.against(sideways_.freeSpeed(motion), sideways_.yield, support_.impulse));
}

void Tyre::solveSpring(BodyMotion& motion) {
  const float rising = support_.freeSpeed(motion);
  const float restingDrop = wheel_->suspensionDistance * (1 - wheel_->targetPosition);
  const float force = restingLoad_ + wheel_->spring * (restingDrop - wheel_->drop_);
  // The second term counts the force that the spring loses as the drop grows during the sub-step.
  const float damping = wheel_->damper + wheel_->spring * subStep_;
  // A sub-step of 0.01, force 3000, damping 2000, rising -0.5 and yield 0.001 make 40 / 1.02 =
  // 39.2.
  const float sprung = subStep_ * (force - damping * rising) / (1 + subStep_ * damping * support_.yield);
  // The bump stop: never beyond full compression, and gently back out of it.
  const float leastRise = wheel_->drop_ > 0 ? -wheel_->drop_ / kPhysicsStep : std::min(-wheel_->drop_ * 8, 1.5f);
  // The ground never pulls, hence the 0. A wheel 0.1 m too deep is sent back at 0.8 m/s, one 0.3 m
  // too deep at 1.5 instead of 2.4.
  support_.set(motion, std::max({sprung, (leastRise - rising) / support_.yield, 0.0f}));
}

/// The brake either holds the wheel still or drags with all its torque; which, is found by trying the first.
void Tyre::solveRolling(BodyMotion& motion) {
  const float radius = wheel_->radius;
  const float ahead = forward_.freeSpeed(motion);
  const float brake = std::max(wheel_->brakeTorque, 0.0f) * subStep_;
  const float whenLocked = forwardGrip_.against(ahead, forward_.yield, support_.impulse);
  // What the brake must take up to leave no spin: the free spin's momentum, and the turning of the
  // locked wheel by the ground.
  const float toHold = freeSpin_ * inertia() - whenLocked * radius;
  if (std::abs(toHold) <= brake) {
    wheel_->spin_ = 0;
    return forward_.set(motion, whenLocked);
  }
  const float braked = freeSpin_ - signOf(toHold) * brake / inertia();
  // The impulse also changes the rim's speed, by radius * radius / inertia for each unit, so the
  // sliding gives way more than the body alone does.
  const float yield = forward_.yield + radius * radius / inertia();
  forward_.set(motion, forwardGrip_.against(ahead - braked * radius, yield, support_.impulse));
  wheel_->spin_ = braked - forward_.impulse * radius / inertia();
}

void Tyre::endSubStep(const BodyMotion& motion) {
  wheel_->rolledAngle_ = repeat(wheel_->rolledAngle_ + wheel_->spin_ * subStep_, 2 * kPi);
  if (!wheel_->hit_) return;
  // The ray is cast once a step; between sub-steps the drop follows the body's speed along the
  // normal.
  wheel_->drop_ += support_.speed(motion) * subStep_;
  wheel_->hit_->force = support_.impulse / subStep_;
}

}  // namespace kelvard
