/*
 * Reads the keys and axes each frame and leaves them as requests on the motor and the held weapon.
 * onFrame handles running and aiming, and afterFrame renews the direction, jump and crouch
 * requests, which the motor finds at its next step. The mouse look turns its object on its own,
 * and the direction of movement follows the body's rotation.
 */
#include "player/control/fps_input.h"

#include "platform/input/touch_input.h"
#include "platform/scene/type.h"
#include "player/control/fps_controller.h"
#include "player/match_context.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr float kAutoRunTime = 1;  // seconds of W before auto-run starts

using GunType = WeaponScript::gunType;

}  // namespace

void FPSinput::describe(Type<FPSinput>& type) {
  type.state("wIsDown", &FPSinput::wIsDown).state("timeWDown", &FPSinput::timeWDown);
}

void FPSinput::standStill() {
  if (!motor) return;
  motor->inputMoveDirection = Vec3(0);
  motor->inputJump = false;
  motor->inputCrouch = false;
}

void FPSinput::onWake() {
  // A remote player's body must not take `instance`, or callers would steer the wrong one.
  if (!onRemoteCopy(object())) instance = this;
  motor = get<FPScontroller>();
  wm = inChildren<WeaponManager>(Inactive::Include);
}

bool FPSinput::paused() const { return matchIsPaused(); }

void FPSinput::onFrame() {
  if (paused() || !wm || !wm->SelectedWeapon) return;
  guarded([&] { handleKeys(*wm->SelectedWeapon); });
}

// Tells whether the player is busy in a way that sets the auto-run timer back. Crouching counts,
// except on a Mouse1 press with the weapon already aimed: on the crouch alone, handleKeys would
// take that press as a wish to aim and set `aimed` again.
bool FPSinput::isWeaponAction(const WeaponScript& weapon) const {
  const bool switching =
      wm->canSwitch && ((TouchInput::wasPressed(Key::Digit1) && wm->index == 3) ||
                        (TouchInput::wasPressed(Key::Digit2) && wm->index == 2 && wm->allWeapons.size() == 4));
  const bool aimPress = TouchInput::wasPressed(Key::Mouse1);
  const bool hasGrenades =
      wm->allWeapons.size() > 1 && wm->allWeapons[1] && wm->allWeapons[1]->grenadeLauncher.ammoCount > 0;
  return TouchInput::isHeld(Key::Mouse0) || weapon.inSight || switching ||
         (aimPress && !weapon.aimed && weapon.GunType != GunType::KNIFE) || TouchInput::wasPressed(Key::F) ||
         (TouchInput::wasPressed(Key::G) && hasGrenades) || weapon.isReload ||
         (motor->crouch && !(aimPress && weapon.aimed));
}

void FPSinput::handleKeys(WeaponScript& weapon) {
  if (isWeaponAction(weapon)) {
    if (TouchInput::wasPressed(Key::Mouse1)) {
      // Aiming waits one frame: `framesPast` is 0 at the check below, becomes 1 at the end of this
      // call, and the next call sets `aimed`.
      aimNextFrame = true;
      framesPast = 0;
    }
    timeWDown = 0;
  }
  if (TouchInput::wasPressed(Key::W)) {
    wIsDown = true;
  } else if (TouchInput::isHeld(Key::W) && !TouchInput::isHeld(Key::LeftShift)) {
    timeWDown += frameTime();
  } else if (TouchInput::wasReleased(Key::W)) {
    wIsDown = false;
    timeWDown = 0;
  }
  if (TouchInput::isHeld(Key::LeftShift) && wIsDown) {
    requestRun(weapon);
  } else if (TouchInput::wasReleased(Key::LeftShift)) {
    endRun(weapon);
  }
  // A weapon action has just put the timer to 0, so it ends an auto-run in the same frame, and W
  // must be held for another second.
  if (!TouchInput::isHeld(Key::LeftShift) && autoRun()) {
    timeWDown > kAutoRunTime ? requestRun(weapon) : endRun(weapon);
  }
  if (aimNextFrame && framesPast == 1) {
    weapon.aimed = true;
    aimNextFrame = false;
  }
  ++framesPast;
}

void FPSinput::requestRun(WeaponScript& weapon) {
  if (weapon.isReload) return;
  motor->inputRun = true;
  // Running and firing exclude each other; endRun allows firing again.
  weapon.canFire = false;
  once = false;
  if (weapon.weaponAnimation) {
    weapon.weaponAnimation->Run();
  } else if (weapon.sniperAnimation) {
    weapon.sniperAnimation->Run();
  }
}

void FPSinput::endRun(WeaponScript& weapon) {
  motor->inputRun = false;
  weapon.canFire = true;
  // Auto-run calls this on every frame below its time, so `once` keeps the idle clip from starting
  // over each time.
  if (once) return;
  const auto idle = [&](auto& animation) { weapon.isReload ? animation.SetIdlePos() : animation.PlayIdle(); };
  if (weapon.weaponAnimation) {
    idle(*weapon.weaponAnimation);
  } else if (weapon.sniperAnimation) {
    idle(*weapon.sniperAnimation);
  }
  // During a reload `once` stays false, so a later call can still play the idle clip.
  if (!weapon.isReload) once = true;
}

void FPSinput::afterFrame() {
  if (!motor) return;
  if (paused()) {
    // Cleared, or the motor would go on with the last direction.
    motor->inputMoveDirection = {};
    motor->inputJump = motor->inputCrouch = false;
    return;
  }
  Vec3 direction(TouchInput::axis(Axis::Horizontal), 0, TouchInput::axis(Axis::Vertical));
  if (lengthSquared(direction) > 0) {
    // Two full axes make a length of 1.41, which is cut to 1 so that diagonals aren't faster.
    // Squaring makes small deflections finer: 0.5 becomes 0.25.
    const float size = std::min(1.0f, length(direction));
    direction = normalized(direction) * size * size;
  }
  motor->inputMoveDirection = object().rotation() * direction;
  motor->inputJump = TouchInput::wasPressed(Key::Space);
  motor->inputCrouch = TouchInput::wasPressed(Key::C);
}

void FPSMouseLook::describe(Type<FPSMouseLook>& type) {
  type.field("axes", &FPSMouseLook::axes)
      .field("minimumY", &FPSMouseLook::minimumY)
      .field("maximumY", &FPSMouseLook::maximumY)
      .state("rotationY", &FPSMouseLook::rotationY);
}

// The qualified name reaches the free function; without it the method would call itself.
float FPSMouseLook::lookSensitivity() { return kelvard::lookSensitivity(); }

void FPSMouseLook::onWake() { weapManager = object().root().inChildren<WeaponManager>(Inactive::Include); }

void FPSMouseLook::onFrame() {
  if (timeScale() < 0.01f || !lookIsLocked()) return;
  const float s = lookSensitivity();
  const float yaw = toEuler(object().localRotation()).y;
  if (axes == RotationAxes::MouseX) {
    object().setLocalRotation(object().localRotation() * rotationAbout(kUp, TouchInput::axis(Axis::MouseX) * s));
    return;
  }
  // The pitch is kept here and not read back from the object, since an angle of -10 may return as
  // 350 and break the clamp.
  rotationY = std::clamp(rotationY + TouchInput::axis(Axis::MouseY) * s, minimumY, maximumY);
  const float turned = axes == RotationAxes::MouseXAndY ? yaw + TouchInput::axis(Axis::MouseX) * s : yaw;
  // A positive turn about x looks down, hence the minus.
  object().setLocalEulerAngles({-rotationY, turned, 0});
}

}  // namespace kelvard
