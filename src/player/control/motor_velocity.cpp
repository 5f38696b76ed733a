/*
 * Works out the body's new velocity for one step in two stages. Input comes first: the wanted
 * speed is found from the direction and the ground, and the velocity moves toward it within an
 * acceleration limit. Gravity and jumping follow, and must, because the input stage clears the
 * vertical speed in the air and the second stage rebuilds it from movement.velocity.
 */
#include "platform/scene/clock.h"
#include "player/control/fps_controller.h"

// How the input, the ground's slope, gravity and a jump change the body's velocity in one step.

namespace kelvard {
namespace {

constexpr float kJumpGrace = 0.2f;  // seconds that a jump press counts for before landing

}  // namespace

// Top speeds form an ellipse around the body, with separate front and back halves. With forward 6
// and sideways 3, `along` is 2, and the diagonal (1, 0, 1) gives about 3.8, between the two.
float FPScontroller::maxSpeedInDirection(Vec3 direction) const {
  if (lengthSquared(direction) == 0) return 0;
  const float along =
      (direction.z > 0 ? movement.maxForwardSpeed : movement.maxBackwardsSpeed) / movement.maxSidewaysSpeed;
  const Vec3 unit = normalized(Vec3(direction.x, 0, direction.z / along));
  return length(Vec3(unit.x, 0, unit.z * along)) * movement.maxSidewaysSpeed;
}

Vec3 FPScontroller::desiredHorizontalVelocity() const {
  if (grounded && tooSteep()) {
    Vec3 slide = normalized(Vec3(groundNormal.x, 0, groundNormal.z));
    const Vec3 along = project(inputMoveDirection, slide);
    return (slide + along * sliding.speedControl + (inputMoveDirection - along) * sliding.sidewaysControl) *
           sliding.slidingSpeed;
  }
  const Vec3 local = object().directionToLocal(inputMoveDirection);
  float speed = maxSpeedInDirection(local);
  if (grounded) {
    // This is the angle of the body's actual travel, positive uphill, not the tilt of the ground.
    // The clamp keeps rounding from pushing asin out of its range.
    const float slope = toDegrees(std::asin(std::clamp(normalized(movement.velocity).y, -1.0f, 1.0f)));
    speed *= movement.slopeSpeedMultiplier.evaluate(slope);
  }
  return object().directionToWorld(local * speed);
}

Vec3 FPScontroller::applyInputVelocityChange(Vec3 velocity) {
  if (!canControl) inputMoveDirection = {};
  Vec3 desired = desiredHorizontalVelocity();
  if (movingPlatform.enabled && movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaTransfer) {
    desired += movement.frameVelocity;
    desired.y = 0;
  }
  if (grounded) {
    // The double cross product tilts the wanted velocity into the ground plane; multiplying by the
    // old length keeps the speed unchanged on a slope.
    desired = normalized(cross(cross(kUp, desired), groundNormal)) * length(desired);
  } else {
    velocity.y = 0;
  }
  const float limit = (grounded ? movement.maxGroundAcceleration : movement.maxAirAcceleration) * frameTime();
  const Vec3 change = clampLength(desired - velocity, limit);
  if (grounded) {
    velocity += change;
    velocity.y = std::min(velocity.y, 0.0f);
  } else if (canControl) {
    velocity += change;
  }
  return velocity;
}

Vec3 FPScontroller::applyGravityAndJumping(Vec3 velocity) {
  const float now = gameTime();
  if (!inputJump || !canControl) {
    jumping.holdingJumpButton = false;
    jumping.lastButtonDownTime = -100;
  }
  // Only a press with no time noted is stamped, so holding the button does not renew it. A press
  // made in the air counts if the body lands within kJumpGrace while inputJump is still set.
  if (inputJump && jumping.lastButtonDownTime < 0 && canControl) jumping.lastButtonDownTime = now;
  // From v² = 2gh: a base height of 1 with gravity 20 needs about 6.3 m/s.
  const float launchSpeed = std::sqrt(2 * jumping.baseHeight * movement.gravity);
  if (grounded) {
    velocity.y = std::min(0.0f, velocity.y) - movement.gravity * frameTime();
  } else {
    velocity.y = movement.velocity.y - movement.gravity * frameTime();
    if (jumping.jumping && jumping.holdingJumpButton &&
        now < jumping.lastStartTime + jumping.extraHeight / launchSpeed) {
      // While the button stays held, this cancels gravity for a jump straight up, so the body
      // rises at launch speed until it has gained extraHeight. Letting go clears the flag, and
      // pressing again in the air does not restore it.
      velocity += jumping.jumpDir * movement.gravity * frameTime();
    }
    velocity.y = std::max(velocity.y, -movement.maxFallSpeed);
  }
  if (!grounded) return velocity;
  if (jumping.enabled && canControl && now - jumping.lastButtonDownTime < kJumpGrace) {
    grounded = false;
    jumping.jumping = true;
    jumping.lastStartTime = now;
    jumping.lastButtonDownTime = -100;
    jumping.holdingJumpButton = true;
    jumping.jumpDir = slerp(kUp, groundNormal, tooSteep() ? jumping.steepPerpAmount : jumping.perpAmount);
    // Clearing the vertical speed first makes the launch independent of the downward push that
    // grounded steps add.
    velocity.y = 0;
    velocity += jumping.jumpDir * launchSpeed;
    if (movingPlatform.enabled && transfersOnJump()) {
      movement.frameVelocity = movingPlatform.platformVelocity;
      velocity += movingPlatform.platformVelocity;
    }
    object().send("OnJump");
  } else {
    jumping.holdingJumpButton = false;
  }
  return velocity;
}

}  // namespace kelvard
