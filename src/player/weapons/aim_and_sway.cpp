/*
 * Eases the held weapon and the main camera towards targets, a little per call. Aiming picks the
 * hip or sight values and pulls the weapon's position and the field of view to them, while the
 * sway steps tilt and shift the same object. The kick sequences only set a camera rotation as
 * target and later put the default back; a separate step turns the camera towards it.
 */
#include "match/director/mode_rules.h"
#include "platform/input/touch_input.h"
#include "platform/render/camera.h"
#include "player/control/fps_controller.h"
#include "player/match_context.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_script.h"

// Aiming down the sights, the sway of the held weapon, and the camera's kick.

namespace kelvard {
namespace {

constexpr float kHipLookSpeed = 2;    // at the default sensitivity
constexpr float kAimedLookSpeed = 1;  // at the default sensitivity
constexpr float kDefaultSensitivity = 2.5f;
constexpr float kSwayDeadZone = 0.1f;  // look input below which the weapon does not tilt

}  // namespace

void WeaponScript::aimStep() {
  // The player's chosen sensitivity scales both speeds, so that the default keeps them at 2 and 1.
  const float scale = chosenSensitivity() / kDefaultSensitivity;
  // Running counts as hip even while aimed is still set.
  const bool hip = !aimed || (motor && motor->Running);
  currentPosition = hip ? defaultPosition : Aim.aimPosition;
  currentFov = hip ? defaultFov : static_cast<float>(Aim.toFov);
  errorAngle = hip ? machineGun.NoAimErrorAngle : machineGun.AimErrorAngle;
  if (walkSway) walkSway->bobbingAmount = hip ? defaultBobbingAmount : Aim.aimBobbingAmount;
  // A chosen sensitivity of 5 doubles both speeds, to 4 and 2.
  setLookSensitivity((hip ? kHipLookSpeed : kAimedLookSpeed) * scale);
  // Only the easing below is held back during a stab or throw; the targets, error angle and
  // sensitivity above must already be set.
  if (matchMode() == modes::GunGame && isStabbingOrThrowingNade) return;
  // The clamp makes a frame longer than smoothTime land on the target instead of passing it.
  const float t = clamp01(frameTime() / Aim.smoothTime);
  object().setLocalPosition(lerp(object().localPosition(), currentPosition, t));
  if (const auto camera = Camera::main()) camera->fieldOfView = lerp(camera->fieldOfView, currentFov, t);
}

void WeaponScript::lookSway() {
  const float x = TouchInput::axis(Axis::MouseX);
  const float y = TouchInput::axis(Axis::MouseY);
  const float amplitude = static_cast<float>(RotRealism.RotationAmplitude);
  // Inside the dead zone the target is 0, so the weapon swings back to rest.
  const float yaw = std::abs(x) > kSwayDeadZone ? x * amplitude : 0;
  const float pitch = std::abs(y) > kSwayDeadZone ? -y * amplitude : 0;
  object().setLocalRotation(
      slerp(object().localRotation(), fromEuler(pitch, yaw, 0), frameTime() * static_cast<float>(RotRealism.smooth)));
}

void WeaponScript::movementSway() {
  const float rising = controller ? controller->velocity().y : 0;
  const float forward = TouchInput::axis(Axis::Vertical);
  const float most = SmoothMovement.maxAmount;
  // With a maxAmount of 0.1, falling faster than 1.1 lifts the weapon and rising faster than 1.1
  // lowers it; slower movement leaves its height alone.
  const float height = rising < -(1 + most) ? most : rising > 1 + most ? -most : 0;
  const float depth = std::clamp(-forward, -most, most);
  const float t = clamp01(frameTime() * static_cast<float>(SmoothMovement.Smooth));
  // Added to the current position on each call, so it relies on aimStep to draw the weapon back.
  object().setLocalPosition(object().localPosition() + Vec3(0, height, depth) * t);
}

void WeaponScript::cameraKickStep() {
  const auto camera = Camera::main();
  if (!camPos || !camera) return;
  SceneObject& eye = camera->object();
  eye.setLocalRotation(slerp(eye.localRotation(), *camPos, frameTime() * static_cast<float>(CameraRecoil.smooth)));
}

TimedSequence WeaponScript::machineGunKick() {
  const float s = CameraRecoil.shakeAmount;
  camPos = fromEuler(dice().range(-s, 0.0f), dice().range(-s, s), 0);
  co_await seconds(0.05);
  camPos = camDefaultRotation;
}

TimedSequence WeaponScript::heavyKick() {
  const float s = CameraRecoil.shakeAmount;
  // With s = 3, pitch falls between -4.5 and -3 and yaw between 1 and 1.5, so the heavy kick turns
  // to one side only.
  camPos = fromEuler(dice().range(-1.5f * s, -s), dice().range(s / 3, s / 2), 0);
  co_await seconds(0.1);
  camPos = camDefaultRotation;
}

}  // namespace kelvard
