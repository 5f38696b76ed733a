/*
 * Decides whether the body runs, crouches or lies prone, and measures its falls. The postures
 * share two flags, canStand and canStandCrouch, which head-room sweeps keep up to date and which
 * block rising or running under a low ceiling. Changing posture also eases the capsule and the eye
 * height and sets the speed limits.
 */
#include "platform/input/touch_input.h"
#include "platform/physics/physics.h"
#include "player/control/fps_controller.h"
#include "player/match_context.h"

// Running, crouching, prone, and the falls that hurt.

namespace kelvard {

void FPScontroller::runRule() {
  const bool wantsRun = TouchInput::axis(Axis::Vertical) > 0.1f && inputRun && canRun && !onLadder;
  if (!wantsRun || !Walking) return offRunning();
  if (canStand && canStandCrouch) onRunning();
}

void FPScontroller::onRunning() {
  Running = true;
  movement.maxForwardSpeed = movement.maxSidewaysSpeed = movement.RunSpeed;
  jumping.extraHeight = jumping.baseHeight + 0.15f;
}

void FPScontroller::offRunning() {
  Running = false;
  // The crouch and prone speeds are set only while the height is still easing. Without this
  // return, walking speed would replace them and stay.
  if (crouch || prone) return;
  movement.maxForwardSpeed = movement.maxSidewaysSpeed = movement.WalkSpeed;
  movement.maxBackwardsSpeed = movement.WalkSpeed * 0.5f;
  jumping.extraHeight = jumping.baseHeight;
}

// The sphere's centre travels the full height, so the space tested reaches one radius beyond it.
bool FPScontroller::headRoom(float height) const {
  const QueryFilter filter{.ignore = &object()};
  return !physics().sphereCast(object().position(), controller->radius(), object().up(), height, filter);
}

void FPScontroller::easeHeight(float height, float center) {
  // Each step covers a share of what remains. With crouchSmooth 0.1 and a 0.02 s step the share is
  // 0.2, so going from 2 to 1 gives 1.8, then 1.64. Height and centre use the same share, which
  // keeps the capsule's foot in place when the centre is half the height.
  const float t = clamp01(frameTime() / movement.crouchSmooth);
  controller->setHeight(lerp(controller->height(), height, t));
  Vec3 middle = controller->center();
  middle.y = lerp(middle.y, center, t);
  controller->setCenter(middle);
  if (!lookObj) return;
  Vec3 eye = lookObj->localPosition();
  eye.y = lerp(eye.y, height, t);
  lookObj->setLocalPosition(eye);
}

void FPScontroller::crouchStep() {
  if (inputCrouch && !Running && !onLadder && canStand) {
    prone = false;
    crouch = !crouch;
  }
  if (!headRoom(standartHeight)) {
    canStandCrouch = false;
    // This blocks the toggle above, so a crouched body stays down. A standing body keeps canStand
    // and may still crouch.
    if (crouch) canStand = false;
  } else {
    if (inputJump && crouch) crouch = false;
    if (Running) {
      crouch = false;
    } else if (crouch) {
      canStand = true;
    }
    canStandCrouch = true;
  }
  if (crouch && !prone && std::abs(controller->height() - movement.crouchHeight) >= 0.01f) {
    easeHeight(movement.crouchHeight, movement.crouchHeight * 0.5f);
    movement.maxForwardSpeed = movement.maxSidewaysSpeed = movement.maxBackwardsSpeed = movement.CrouchSpeed;
  }
}

void FPScontroller::proneStep() {
  const auto easeDown = [this] {
    if (controller->height() <= movement.proneHeight + 0.01f) return;
    easeHeight(movement.proneHeight, movement.proneHeight * 0.5f);
    movement.maxForwardSpeed = movement.maxSidewaysSpeed = movement.maxBackwardsSpeed = movement.ProneSpeed;
  };
  if (inputProne && !Running && !onLadder && (canStand || crouch)) {
    crouch = false;
    prone = !prone;
    if (prone) {
      canStandCrouch = true;
    } else {
      // Rising from prone ends in a crouch when there is no room for full height.
      crouch = !canStandCrouch;
    }
  }
  if (inputJump && prone && canStand) {
    prone = false;
    crouch = !canStandCrouch;
  }
  if (!prone && !Running) return;
  if (!headRoom(movement.crouchHeight * 0.9f)) {
    if (!prone) return;
    // Without room even to crouch, clearing canStand makes the prone, crouch and jump inputs
    // unable to raise the body.
    canStand = false;
    if (!crouch) easeDown();
  } else if (Running && prone) {
    prone = false;
    crouch = !canStandCrouch;
  } else if (prone) {
    canStand = true;
    if (!crouch) easeDown();
  }
}

void FPScontroller::trackFall() {
  const float height = object().position().y;
  // Positive while falling: dropping from 10 to 9.8 in 0.02 s is 10 m/s. Only such steps add to
  // timeInAir, so the rise of a jump does not count toward fall damage.
  playerYSpeed = (previousPositionY - height) / frameTime();
  if (!grounded && playerYSpeed > 0) timeInAir += frameTime();
  if (onLadder) timeInAir = 0;
  previousPositionY = height;
  if (!pd || grounded == previousGrounded) return;
  if (grounded) {
    if (timeInAir > fallDamage.fallLimit) requestFallDamage(pd, fallDamage.fallDamageMultiplier * playerYSpeed);
    timeInAir = 0;
  }
  previousGrounded = grounded;
}

}  // namespace kelvard
