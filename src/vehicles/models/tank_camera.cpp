/*
 * Places a camera behind a tank and lets the player swap it for the gun sight, and turns taps on
 * dashboard buttons into calls on the tanks, their cannons or the camera. Every change of mode
 * ends in reset(), which decides which camera is on; after each frame, the orbit alone takes look
 * input and moves the camera.
 */
#include "vehicles/models/tank_camera.h"

#include "platform/input/touch_input.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "vehicles/models/tank_cannon.h"
#include "vehicles/models/tank_controller.h"

namespace kelvard {
namespace {

constexpr float kLowestPitch = -10, kHighestPitch = 60;  // degrees of the orbit, down being positive

/// What a dashboard button reaches: the tanks that the player drives, not those that code drives.
bool drivenByPlayer(const TankController& tank) { return tank.canControl && !tank.externalController; }

}  // namespace

void TankCamera::describe(Type<TankCamera>& type) {
  type.field("tank", &TankCamera::tank)
      .field("target", &TankCamera::target)
      .field("gunCamera", &TankCamera::gunCamera)
      .field("distance", &TankCamera::distance)
      .field("height", &TankCamera::height)
      .field("pitch", &TankCamera::pitch)
      .field("sensitivity", &TankCamera::sensitivity);
  type.state("cameraMode", &TankCamera::cameraMode).state("cameraSwitchCount", &TankCamera::cameraSwitchCount);
  type.method("ChangeCamera", static_cast<void (TankCamera::*)()>(&TankCamera::ChangeCamera));
}

void TankCamera::onFirstFrame() { reset(); }

void TankCamera::ChangeCamera() {
  // The count is 0 while orbiting and 1 in the sight. From 0 a call gives 1 and the sight; the
  // next gives 2, which wraps to 0 and the orbit. Without a sight the call repeats once at most,
  // since the second pass reaches 2.
  if (++cameraSwitchCount >= 2) {
    cameraSwitchCount = 0;
    cameraMode = CameraMode::Orbit;
  } else if (gunCamera) {
    cameraMode = CameraMode::GunSight;
  } else {
    return ChangeCamera();  // no sight to switch to: straight back to orbiting
  }
  reset();
}

void TankCamera::ChangeCamera(CameraMode mode) {
  cameraMode = mode == CameraMode::GunSight && !gunCamera ? CameraMode::Orbit : mode;
  // The count is set to match the mode, so the next toggle goes to the other one.
  cameraSwitchCount = cameraMode == CameraMode::GunSight ? 1 : 0;
  reset();
}

void TankCamera::follow(Ref<SceneObject> hull) {
  target = std::move(hull);
  ChangeCamera(CameraMode::Orbit);
}

// The sight's object and this object's own camera are switched oppositely. The yaw returns to
// straight behind, while the pitch stays as the player left it.
void TankCamera::reset() {
  const bool sight = cameraMode == CameraMode::GunSight;
  if (gunCamera) gunCamera->setActive(sight);
  if (const Ref<Camera> own = get<Camera>()) own->setEnabled(!sight);
  yaw = 0;
}

void TankCamera::afterFrame() {
  const Ref<SceneObject> orbited = target ? target : tank ? Ref<SceneObject>(tank->object()) : Ref<SceneObject>();
  if (!orbited || cameraMode != CameraMode::Orbit) return;
  yaw += TouchInput::axis(Axis::MouseX) * sensitivity;
  pitch = std::clamp(pitch - TouchInput::axis(Axis::MouseY) * sensitivity, kLowestPitch, kHighestPitch);
  const SceneObject& hull = *orbited;
  // The heading is the hull's plus the player's yaw, so the view turns with the tank but does not
  // tilt with it.
  const Quat around = fromEuler(pitch, hull.eulerAngles().y + yaw, 0);
  const Vec3 pivot = hull.position() + kUp * height;
  // With a pitch of 30, a distance of 11 and a height of 4.5, the camera stands 5.5 m above the
  // pivot, 10 m above the hull's origin.
  object().setPose(pivot - around * kForward * distance, around);
}

void TankDashboardButton::describe(Type<TankDashboardButton>& type) {
  type.field("_buttonType", &TankDashboardButton::_buttonType);
  type.method("OnClicked", &TankDashboardButton::OnClicked);
}

void TankDashboardButton::OnClicked() {
  // Searched anew at each tap, so tanks that appeared since the last one are found.
  tankControllers = findAll<TankController>();
  for (const Ref<TankController>& tank : tankControllers) {
    const Ref<TankCannon> cannon = tank->object().inChildren<TankCannon>();
    switch (_buttonType) {
      case ButtonType::Fire:
        if (cannon && drivenByPlayer(*tank)) cannon->Fire();
        break;
      case ButtonType::Start:
        if (!drivenByPlayer(*tank)) break;
        if (tank->engineRunning) {
          tank->engineRunning = false;
        } else {
          tank->StartEngine();
        }
        break;
      case ButtonType::Headlights: tank->headLightsOn = !tank->headLightsOn; break;
      case ButtonType::ChangeCamera: break;
      case ButtonType::ChangeAmmunation:
        if (cannon && drivenByPlayer(*tank)) cannon->ChangeAmmunation();
        break;
    }
  }
  // Done once, outside the loop: with two tanks, a toggle for each would end where it began.
  if (_buttonType == ButtonType::ChangeCamera) {
    if (const Ref<TankCamera> camera = findFirst<TankCamera>()) camera->ChangeCamera();
  }
}

}  // namespace kelvard
