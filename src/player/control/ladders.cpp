/*
 * Moves a player's body along ladders, switches its control, weapon and mouse look on or off, and
 * times its footsteps. Touching a ladder's trigger latches the climber; on later physics steps it
 * checks that something solid is still ahead, lets go if not, and moves the body itself. The
 * control switch and the footsteps are independent of the climb: they poll their own state on each
 * physics step.
 */
#include "player/control/ladders.h"

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/tags.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr std::string_view kEnablerTag = "EnableHelper";

}  // namespace

void Ladder::describe(Type<Ladder>& type) {
  type.field("ladderBottom", &Ladder::ladderBottom).field("ladderTop", &Ladder::ladderTop);
}

// The ends are read once, so a ladder whose ends move later keeps its first direction. The vector
// keeps its full length here; the climber normalises it before use.
void Ladder::onFirstFrame() { climbDirection = ladderTop->position() - ladderBottom->position(); }

void Ladder::onTriggerEnter(Collider& other) {
  SceneObject& root = other.object().root();
  if (root.tag() != kPlayerTag) return;
  if (const auto climber = root.get<LadderPlayer>()) climber->LatchLadder(*this);
}

void LadderPlayer::describe(Type<LadderPlayer>& type) {
  type.field("climbSpeed", &LadderPlayer::climbSpeed)
      .field("climbDownThreshold", &LadderPlayer::climbDownThreshold)
      .field("inLandingPad", &LadderPlayer::inLandingPad)
      .state("latchedToLadder", &LadderPlayer::latchedToLadder);
}

void LadderPlayer::onWake() { controller = get<CharacterController>(); }

void LadderPlayer::LatchLadder(Ladder& ladder) {
  currentLadder = ladder;
  latchedToLadder = true;
  climbDirection = ladder.ClimbDirection();
  object().send("OnLadder");
  trigger = true;
}

void LadderPlayer::UnlatchLadder() {
  latchedToLadder = false;
  currentLadder = {};
  trigger = false;
  // When onPhysicsStep lets go, this message carries the movement of the step before, because the
  // current step's movement is worked out further down.
  object().send("OffLadder", ladderMovement);
}

// Sweeps the body's own capsule forward by one radius. The capsule's end spheres are centred half
// the height less the radius from the middle: with height 1.8 and radius 0.4 that is 0.5 m up and
// down.
bool LadderPlayer::ladderAhead() const {
  const Vec3 middle = object().pointToWorld(controller->center());
  const Vec3 half = kUp * (controller->height() * 0.5f - controller->radius());
  const QueryFilter filter{.ignore = &object()};
  return physics()
      .capsuleCast(middle - half, middle + half, controller->radius(), object().forward(), controller->radius(), filter)
      .has_value();
}

void LadderPlayer::onPhysicsStep() {
  if (!latchedToLadder) return;
  if (trigger && !ladderAhead()) UnlatchLadder();
  if (TouchInput::isHeld(Key::Space)) UnlatchLadder();
  const Vec3 direction = normalized(climbDirection);
  const auto camera = Camera::main();
  // The y of the camera's forward vector is the sine of its pitch. At the default -0.4, looking
  // more than about 24 degrees below level reverses the climb. With no main camera, forward input
  // climbs up.
  const float sign = !camera || camera->object().forward().y > climbDownThreshold ? 1.0f : -1.0f;
  const float vertical = TouchInput::axis(Axis::Vertical);
  lateralMove = object().directionToWorld(Vec3(TouchInput::axis(Axis::Horizontal), 0, inLandingPad ? vertical : 0));
  ladderMovement = direction * vertical * sign + lateralMove;
  controller->move(ladderMovement * climbSpeed * frameTime());
}

void EnableHelper::describe(Type<EnableHelper>& type) {
  type.field("fpsController", &EnableHelper::fpsController)
      .field("weaponManager", &EnableHelper::weaponManager)
      .field("mouseLook1", &EnableHelper::mouseLook1)
      .field("mouseLook2", &EnableHelper::mouseLook2);
}

void EnableHelper::onFirstFrame() { enablerReferenceObject = findWithTag(kEnablerTag); }

void EnableHelper::onPhysicsStep() {
  // The search repeats while nothing has been found, so an object that appears later is still
  // picked up. Until then control is off.
  if (!enablerReferenceObject) enablerReferenceObject = findWithTag(kEnablerTag);
  switchControl(enablerReferenceObject && enablerReferenceObject->isActive());
}

void EnableHelper::switchControl(bool on) {
  if (fpsController) fpsController->canControl = on;
  if (weaponManager && weaponManager->SelectedWeapon) {
    WeaponScript& weapon = *weaponManager->SelectedWeapon;
    // The manager and the selected weapon change only as a pair, when both are in the opposite
    // state. If one of them already matches, neither is touched.
    if (weaponManager->isEnabled() != on && weapon.isEnabled() != on) {
      weaponManager->setEnabled(on);
      weapon.setEnabled(on);
    }
  }
  if (mouseLook1 && mouseLook2 && mouseLook1->isEnabled() != on && mouseLook2->isEnabled() != on) {
    mouseLook1->setEnabled(on);
    mouseLook2->setEnabled(on);
  }
}

void FPSSoundController::describe(Type<FPSSoundController>& type) {
  type.field("walkSounds", &FPSSoundController::walkSounds)
      .field("walkStepLength", &FPSSoundController::walkStepLength)
      .field("runStepLenght", &FPSSoundController::runStepLenght)
      .field("crouchStepLenght", &FPSSoundController::crouchStepLenght);
}

void FPSSoundController::onWake() { motor = inParents<FPScontroller>(); }

void FPSSoundController::onPhysicsStep() {
  if (!motor || motor->prone) return;
  // Each block plays with the interval left by an earlier block, then sets its own. While Walking
  // and Running both hold, this block tests against the 0.38 s that the running block left last
  // step, so the sounds keep the running pace.
  if (motor->Walking && motor->grounded && !motor->crouch) {
    step();
    StepLenght = walkStepLength;
  }
  if (motor->Running && motor->grounded) {
    step();
    StepLenght = runStepLenght;
  }
  if (motor->Walking && motor->crouch && motor->grounded) {
    step();
    StepLenght = crouchStepLenght;
  }
}

void FPSSoundController::step() {
  // The interval starts at zero, which means silence, so the first step in any gait only sets it.
  if (StepLenght <= 0 || gameTime() - lastStep < StepLenght || walkSounds.empty()) return;
  if (const auto source = get<AudioSource>()) source->play(dice().pick(walkSounds));
  lastStep = gameTime();
}

}  // namespace kelvard
