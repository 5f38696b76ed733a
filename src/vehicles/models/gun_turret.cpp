/*
 * Turns a hinged turret toward its target and fires shells from it on the player's button. The
 * frame callback handles firing and keeps the hinge's limits in step with the settings, while the
 * physics step applies the turning torque and then aims the barrel. Both rely on the joint and the
 * body's speed cap set up on the first frame. Firing works without a target; aiming stops without
 * one.
 */
#include "vehicles/models/gun_turret.h"

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/type.h"
#include "vehicles/models/tank_cannon.h"

namespace kelvard {
namespace {

constexpr std::string_view kPlayerTag = "Player";  // what enemies aim at: the turret is a foe of theirs
constexpr float kSmokeBelow = 3;                   // metres under the tank at which the blast's dust rises
constexpr float kBarrelEase = 5;                   // of the barrel's swing toward the target, a second
constexpr float kFireSoundNear = 30;               // metres within which the shot is at full volume
constexpr float kFireSoundFar = 120;               // metres beyond which it is silent

}  // namespace

void TankGunController::describe(Type<TankGunController>& type) {
  type.field("target", &TankGunController::target)
      .field("barrel", &TankGunController::barrel)
      .field("barrelOut", &TankGunController::barrelOut)
      .field("tank", &TankGunController::tank)
      .field("bullet", &TankGunController::bullet)
      .field("groundSmoke", &TankGunController::groundSmoke)
      .field("fireSmoke", &TankGunController::fireSmoke)
      .field("fireSoundClip", &TankGunController::fireSoundClip)
      .field("rotationTorque", &TankGunController::rotationTorque)
      .field("maximumAngularVelocity", &TankGunController::maximumAngularVelocity)
      .field("maximumRotationLimit", &TankGunController::maximumRotationLimit)
      .field("minimumElevationLimit", &TankGunController::minimumElevationLimit)
      .field("maximumElevationLimit", &TankGunController::maximumElevationLimit)
      .field("useLimitsForRotation", &TankGunController::useLimitsForRotation)
      .field("bulletVelocity", &TankGunController::bulletVelocity)
      .field("recoilForce", &TankGunController::recoilForce)
      .field("ammo", &TankGunController::ammo)
      .field("reloadTime", &TankGunController::reloadTime);
  type.state("loadingTime", &TankGunController::loadingTime)
      .state("inputSteer", &TankGunController::inputSteer)
      .state("rotationOfTheGun", &TankGunController::rotationOfTheGun);
}

// The joint is looked up once here; until then, or on an object without a hinge, the limit methods
// do nothing or report zeros.
void TankGunController::onFirstFrame() {
  if (const Ref<RigidBody> body = get<RigidBody>()) body->maxAngularVelocity = maximumAngularVelocity;
  colliders = object().allInChildren<BoxCollider>();
  joint = get<HingeJoint>();
  for (const Ref<BoxCollider>& collider : colliders) collider->object().setTag(std::string(kPlayerTag));
}

void TankGunController::onFrame() {
  shoot();
  applyLimits();
}

void TankGunController::shoot() {
  loadingTime += frameTime();
  // The comparison is strict, but the frame's time has already been added, so a turret that starts
  // at 3 of 3 seconds can fire on its first frame. A press during the reload is dropped, not
  // queued.
  if (!TouchInput::wasPressed(kFire1) || loadingTime <= reloadTime || ammo <= 0 || !barrelOut) return;
  if (const Ref<RigidBody> body = get<RigidBody>()) {
    // The kick shrinks with mass: 500 on a body of 1000 changes its speed by 0.5 metres a second.
    // The floor of 1 keeps a tiny mass from blowing it up.
    body->addForce(-object().forward() * recoilForce / std::max(body->mass(), 1.0f), ForceMode::VelocityChange);
  }
  if (bullet) {
    const Ref<SceneObject> shell = instantiate(bullet, barrelOut->position(), barrelOut->rotation());
    if (const Ref<RigidBody> flying = shell ? shell->get<RigidBody>() : Ref<RigidBody>()) {
      // A velocity change ignores the shell's mass, so bulletVelocity is the speed it gains.
      flying->addForce(barrelOut->forward() * bulletVelocity, ForceMode::VelocityChange);
    }
  }
  const SceneObject& base = tank ? *tank : object();
  if (groundSmoke) instantiate(groundSmoke, base.position() - kUp * kSmokeBelow, base.rotation());
  if (fireSmoke) instantiate(fireSmoke, barrelOut->position(), barrelOut->rotation());
  fireSoundSource =
      playOnce(object(), kFireSound, fireSoundClip, kFireSoundNear, kFireSoundFar, dice().range(0.9f, 1.2f));
  // Reached whether or not a shell could be made, so a turret without a bullet template still
  // spends ammo and reloads.
  loadingTime = 0;
  ammo -= 1;
}

JointRotationLimit TankGunController::jointRotationLimit() const {
  return joint ? JointRotationLimit{joint->minAngle, joint->maxAngle} : JointRotationLimit{};
}

void TankGunController::setJointRotationLimit(JointRotationLimit limit) {
  if (!joint) return;
  joint->minAngle = limit.min;
  joint->maxAngle = limit.max;
}

void TankGunController::applyLimits() {
  if (!joint) return;
  joint->useLimits = useLimitsForRotation;
  if (!useLimitsForRotation) return;
  const float limit = static_cast<float>(maximumRotationLimit);
  // Writes to the joint when the range differs, so a maximumRotationLimit changed during play
  // takes effect on the next frame.
  if (jointRotationLimit() != JointRotationLimit{-limit, limit}) setJointRotationLimit({-limit, limit});
}

void TankGunController::onPhysicsStep() {
  const float step = frameTime();
  const float before = rotationOfTheGun;
  rotationOfTheGun = foldedDegrees(object().localEulerAngles().y);
  // The difference is folded as well, since two angles either side of the wrap lie almost a full
  // turn apart.
  rotationVelocity = foldedDegrees(rotationOfTheGun - before) / step;
  if (!target) return;
  const Vec3 toward = object().directionToLocal(target->position() - object().position());
  // The sideways part of the unit direction, which eases the turn as the target nears the middle:
  // a level target 30 degrees to the side gives 0.5, and so half of rotationTorque. A target at
  // the turret's own position gives 0 instead of a division by zero.
  inputSteer = length(toward) > 0 ? toward.x / length(toward) : 0;
  if (const Ref<RigidBody> body = get<RigidBody>()) {
    const float torque = std::abs(inputSteer) * static_cast<float>(rotationTorque) * (inputSteer < 0 ? -1.0f : 1.0f);
    body->addRelativeTorque(kUp * toRadians(torque), ForceMode::Acceleration);
  }
  aimBarrel(step);
}

// Needs a target, which onPhysicsStep checks before calling. The barrel first swings freely in
// world space, then its local angles are cut back to what the mount allows.
void TankGunController::aimBarrel(float step) {
  if (!barrel) return;
  const Quat wanted = lookRotation(target->position() - barrel->position(), kUp);
  // A step of 0.02 seconds closes a tenth of the remaining angle; the clamp stops a long step from
  // overshooting.
  barrel->setRotation(slerp(barrel->rotation(), wanted, clamp01(kBarrelEase * step)));
  float pitch = barrel->localEulerAngles().x;  // 0..360, down being positive
  // Angles above 180 are lifts and become negative before clamping: 340 turns into -20 and stays,
  // 300 turns into -60 and is held at -25. A dip of 30 is held at 10.
  pitch = pitch <= 180 ? std::clamp(pitch, -minimumElevationLimit, minimumElevationLimit)
                       : std::clamp(pitch - 360, -maximumElevationLimit, maximumElevationLimit);
  // Yaw and roll are dropped, so sideways aim comes from whatever carries the barrel.
  barrel->setLocalEulerAngles({pitch, 0, 0});
}

}  // namespace kelvard
