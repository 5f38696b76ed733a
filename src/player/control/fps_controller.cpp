/*
 * Moves the player's capsule by a velocity each frame and keeps what the move achieved as the
 * velocity for the next one. In motorStep, input and gravity shape the velocity, the platform
 * underfoot carries the body, the controller moves it, and the result is read back from the change
 * in position. During the move onControllerHit fills in the ground normal and the platform, which
 * moveCapsule empties just before and the steps after it read, so that order has to stay. The
 * physics step measures the platform's velocity, which a body takes along when it leaves the
 * ground.
 */
#include "player/control/fps_controller.h"

#include "ai/offline/single_player_damage.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "player/body/player_damage.h"
#include "player/match_context.h"
#include "vehicles/network/vehicle_damage.h"

namespace kelvard {
namespace {

constexpr float kTouchDeath = 10000;  // health that touching a deadly surface costs

}  // namespace

void FPScontrollerMovement::describe(Type<FPScontrollerMovement>& type) {
  type.field("maxForwardSpeed", &FPScontrollerMovement::maxForwardSpeed)
      .field("maxSidewaysSpeed", &FPScontrollerMovement::maxSidewaysSpeed)
      .field("maxBackwardsSpeed", &FPScontrollerMovement::maxBackwardsSpeed)
      .field("WalkSpeed", &FPScontrollerMovement::WalkSpeed)
      .field("RunSpeed", &FPScontrollerMovement::RunSpeed)
      .field("canCrouch", &FPScontrollerMovement::canCrouch)
      .field("CrouchSpeed", &FPScontrollerMovement::CrouchSpeed)
      .field("crouchHeight", &FPScontrollerMovement::crouchHeight)
      .field("crouchSmooth", &FPScontrollerMovement::crouchSmooth)
      .field("canProne", &FPScontrollerMovement::canProne)
      .field("ProneSpeed", &FPScontrollerMovement::ProneSpeed)
      .field("proneHeight", &FPScontrollerMovement::proneHeight)
      .field("slopeSpeedMultiplier", &FPScontrollerMovement::slopeSpeedMultiplier)
      .field("maxGroundAcceleration", &FPScontrollerMovement::maxGroundAcceleration)
      .field("maxAirAcceleration", &FPScontrollerMovement::maxAirAcceleration)
      .field("gravity", &FPScontrollerMovement::gravity)
      .field("maxFallSpeed", &FPScontrollerMovement::maxFallSpeed)
      .field("enableGravity", &FPScontrollerMovement::enableGravity)
      .state("velocity", &FPScontrollerMovement::velocity);
}

void FPScontrollerJumping::describe(Type<FPScontrollerJumping>& type) {
  type.field("enabled", &FPScontrollerJumping::enabled)
      .field("baseHeight", &FPScontrollerJumping::baseHeight)
      .field("extraHeight", &FPScontrollerJumping::extraHeight)
      .field("perpAmount", &FPScontrollerJumping::perpAmount)
      .field("steepPerpAmount", &FPScontrollerJumping::steepPerpAmount)
      .state("jumping", &FPScontrollerJumping::jumping);
}

void FPScontrollerMovingPlatform::describe(Type<FPScontrollerMovingPlatform>& type) {
  type.field("enabled", &FPScontrollerMovingPlatform::enabled)
      .field("movementTransfer", &FPScontrollerMovingPlatform::movementTransfer)
      .state("activePlatform", &FPScontrollerMovingPlatform::activePlatform);
}

void FPScontrollerSliding::describe(Type<FPScontrollerSliding>& type) {
  type.field("enabled", &FPScontrollerSliding::enabled)
      .field("slidingSpeed", &FPScontrollerSliding::slidingSpeed)
      .field("sidewaysControl", &FPScontrollerSliding::sidewaysControl)
      .field("speedControl", &FPScontrollerSliding::speedControl);
}

void FPScontrollerPushing::describe(Type<FPScontrollerPushing>& type) {
  type.field("canPush", &FPScontrollerPushing::canPush).field("pushPower", &FPScontrollerPushing::pushPower);
}

void FallDamage::describe(Type<FallDamage>& type) {
  type.field("fallLimit", &FallDamage::fallLimit).field("fallDamageMultiplier", &FallDamage::fallDamageMultiplier);
}

void FPScontroller::describe(Type<FPScontroller>& type) {
  type.field("tagsToShoot", &FPScontroller::tagsToShoot)
      .field("canControl", &FPScontroller::canControl)
      .field("lookObj", &FPScontroller::lookObj)
      .field("movement", &FPScontroller::movement)
      .field("jumping", &FPScontroller::jumping)
      .field("movingPlatform", &FPScontroller::movingPlatform)
      .field("sliding", &FPScontroller::sliding)
      .field("pushing", &FPScontroller::pushing)
      .field("fallDamage", &FPScontroller::fallDamage)
      .state("Running", &FPScontroller::Running)
      .state("Walking", &FPScontroller::Walking)
      .state("canRun", &FPScontroller::canRun)
      .state("onLadder", &FPScontroller::onLadder)
      .state("crouch", &FPScontroller::crouch)
      .state("prone", &FPScontroller::prone)
      .state("grounded", &FPScontroller::grounded)
      .state("canStand", &FPScontroller::canStand)
      .state("inputMoveDirection", &FPScontroller::inputMoveDirection)
      .state("timeInAir", &FPScontroller::timeInAir);
  type.method("OnLadder", &FPScontroller::OnLadder).method("OffLadder", &FPScontroller::OffLadder);
}

// Takes the standing height and centre while the capsule still has its full size. onFrame eases
// back to these two, so reading them from a crouched capsule would make the low height the
// standing one.
void FPScontroller::onWake() {
  controller = get<CharacterController>();
  standartHeight = controller->height();
  centerY = controller->center().y;
  tr = object();
  if (const auto camera = Camera::main()) mainCamera = camera->object();
  canRun = true;
  canStand = true;
  pd = playerDamageOf(object());
  previousPositionY = object().position().y;
}

// With gravity off, motorStep passes over applyGravityAndJumping altogether, so neither falling
// nor jumping acts on the ladder until OffLadder.
void FPScontroller::OnLadder() {
  onLadder = true;
  inputMoveDirection = {};
  movement.enableGravity = false;
}

void FPScontroller::OffLadder() {
  onLadder = false;
  movement.enableGravity = true;
}

bool FPScontroller::IsSliding() const { return grounded && sliding.enabled && tooSteep(); }

void FPScontroller::SetVelocity(Vec3 velocity) {
  // Off the ground first: a grounded capsule is pressed down by moveCapsule, which would swallow a
  // small upward velocity.
  grounded = false;
  movement.velocity = velocity;
  movement.frameVelocity = {};
  object().send("OnExternalVelocity");
}

// Compares cosines, since the y of a unit normal is the cosine of the slope. A limit of 45 degrees
// gives 0.707: a slope of 60 degrees (0.5) is too steep, one of 30 (0.866) is not. An empty normal
// also passes as too steep, so IsSliding asks for `grounded` first.
bool FPScontroller::tooSteep() const { return groundNormal.y <= std::cos(toRadians(controller->slopeLimit)); }

// Without `canControl` the motor still steps, so gravity and platforms keep acting on the body;
// the posture steps are what falls away.
void FPScontroller::onFrame() {
  if (panelsStopMotor()) return;
  if (!useFixedUpdate && timeScale() != 0) motorStep();
  runRule();
  // Goes by the velocity that the move achieved, so a body held still by a wall doesn't count as
  // walking.
  Walking = std::abs(movement.velocity.x) > 0.01f || std::abs(movement.velocity.z) > 0.01f;
  if (!canControl) return;
  if (!onLadder) {
    if (movement.canCrouch) crouchStep();
    if (movement.canProne) proneStep();
  }
  // A ladder clears the posture flags and lets control run on to the height easing, so a crouched
  // body stands up on it.
  if (onLadder) {
    grounded = crouch = prone = false;
  } else if (crouch) {
    return;
  }
  if (prone) return;
  // Easing covers a fraction of the remaining way each frame and would never quite arrive, so the
  // last centimetre is let go.
  if (controller->height() < standartHeight - 0.01f) easeHeight(standartHeight, centerY);
}

void FPScontroller::motorStep() {
  Vec3 velocity = applyInputVelocityChange(movement.velocity);
  if (movement.enableGravity) {
    if ((crouch || prone) && inputJump) return;
    velocity = applyGravityAndJumping(velocity);
  }
  carryOnPlatform();
  // Read after carryOnPlatform; otherwise the platform's ride would be measured as the body's own
  // speed.
  const Vec3 before = object().position();
  const float pushDown = moveCapsule(velocity);
  movement.velocity = velocityAfterMove(velocity, before);
  noteGroundChange(pushDown);
  // Noted after the move, because carryOnPlatform compares the platform with this point and
  // rotation in the next step.
  if (riding()) notePlatformPoint();
}

// Moves the capsule by this frame's share of the velocity, pressed down onto the ground that it stands on, and notes
// the platform that it came to stand on; returns the metres it was pressed down by.
float FPScontroller::moveCapsule(Vec3 velocity) {
  Vec3 offset = velocity * frameTime();
  // The push covers at least a step's height and at least the horizontal way, which keeps the
  // capsule on stairs and on slopes down to 45 degrees. With a step of 0.3 m, moving 0.1 m gives
  // 0.3 and moving 0.5 m gives 0.5.
  const float pushDown = std::max(controller->stepOffset, length(horizontal(offset)));
  if (grounded) offset.y -= pushDown;

  // Emptied before the move, so that what is still empty afterwards means that no ground was met.
  movingPlatform.hitPlatform = {};
  groundNormal = {};
  if (controller->isRunning()) movement.collisionFlags = controller->move(offset);
  movement.lastHitPoint = movement.hitPoint;
  lastGroundNormal = groundNormal;

  // `newPlatform` marks that platformVelocity isn't measured for this platform yet: the next
  // physics step only renews the matrix, and the one after it measures.
  if (movingPlatform.enabled && movingPlatform.hitPlatform &&
      movingPlatform.hitPlatform != movingPlatform.activePlatform) {
    movingPlatform.activePlatform = movingPlatform.hitPlatform;
    movingPlatform.lastMatrix = movingPlatform.activePlatform->localToWorld();
    movingPlatform.newPlatform = true;
  }
  return pushDown;
}

// The velocity that the move achieved, kept to the requested direction on the flat; a rise cut short ends the held
// jump.
Vec3 FPScontroller::velocityAfterMove(Vec3 requested, Vec3 before) {
  Vec3 recorded = (object().position() - before) / frameTime();
  const Vec3 wanted = horizontal(requested);
  // Without a horizontal request any sideways shift is dropped, and the division below is spared a
  // zero length.
  if (lengthSquared(wanted) == 0) {
    recorded = {0, recorded.y, 0};
  } else {
    // `along` is the share of the requested speed that was reached, from 0 to 1, so an obstacle
    // can slow the velocity but not turn or reverse it. Requested (4, 0, 0) and achieved (1, 0, 2)
    // give 4 / 16 = 0.25, and (1, 0, 0) is kept.
    const float along = clamp01(dot(horizontal(recorded), wanted) / lengthSquared(wanted));
    recorded = wanted * along + Vec3(0, recorded.y, 0);
  }
  // Lower than asked while descending comes from the ground push: 0.3 m in 0.02 s would read as 15
  // metres a second of fall, so the requested speed is put back.
  if (recorded.y < requested.y - 0.001f) {
    if (recorded.y < 0) {
      recorded.y = requested.y;
    } else {
      jumping.holdingJumpButton = false;
    }
  }
  return recorded;
}

void FPScontroller::noteGroundChange(float pushDown) {
  const bool nowGrounded = groundNormal.y > 0.01f;
  if (grounded && !nowGrounded) {
    grounded = false;
    // The velocity so far was relative to the platform, so its own is added here; without that a
    // jumper would be left behind by a moving platform.
    if (movingPlatform.enabled && transfersOnJump()) {
      movement.frameVelocity = movingPlatform.platformVelocity;
      movement.velocity += movingPlatform.platformVelocity;
    }
    object().send("OnFall");
    // Takes back the push of moveCapsule, which met no ground. Otherwise walking off an edge would
    // drop the body by a step's height at once.
    if (!std::isnan(pushDown)) object().setPosition(object().position() + kUp * pushDown);
  } else if (!grounded && nowGrounded) {
    grounded = true;
    jumping.jumping = false;
    subtractPlatformVelocity();
    object().send("OnLand");
  }
}

bool FPScontroller::transfersOnJump() const {
  return movingPlatform.movementTransfer == FPSMovementTransferOnJump::InitTransfer ||
         movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaTransfer;
}

// `PermaLocked` goes on carrying the body in the air. Callers dereference `activePlatform` after
// this, so it has to be checked here.
bool FPScontroller::riding() const {
  return movingPlatform.enabled &&
         (grounded || movingPlatform.movementTransfer == FPSMovementTransferOnJump::PermaLocked) &&
         movingPlatform.activePlatform;
}

void FPScontroller::subtractPlatformVelocity() {
  // On the ground carryOnPlatform supplies the ride, so the platform's share leaves the velocity
  // or it would count twice. While `newPlatform` is set, platformVelocity isn't this platform's,
  // and nothing is subtracted.
  if (movingPlatform.enabled && transfersOnJump() && !movingPlatform.newPlatform) {
    movement.velocity -= movingPlatform.platformVelocity;
  }
}

void FPScontroller::carryOnPlatform() {
  if (!riding()) return;
  SceneObject& platform = *movingPlatform.activePlatform;
  // Where the noted point of the platform is now, less where it was. This includes the swing of a
  // turning platform for a body away from its centre.
  const Vec3 moved = platform.pointToWorld(movingPlatform.activeLocalPoint) - movingPlatform.activeGlobalPoint;
  if (lengthSquared(moved) > 0) object().setPosition(object().position() + moved);
  const Quat turned =
      platform.rotation() * movingPlatform.activeLocalRotation * inverted(movingPlatform.activeGlobalRotation);
  // Only the yaw is passed on, so a tilting platform doesn't tilt the capsule.
  const float yaw = toEuler(turned).y;
  if (yaw != 0) object().setRotation(rotationAbout(kUp, yaw) * object().rotation());
}

void FPScontroller::notePlatformPoint() {
  SceneObject& platform = *movingPlatform.activePlatform;
  // The centre of the capsule's lower sphere: centre 1, height 2 and radius 0.4 give 1 - 1 + 0.4 =
  // 0.4 m above the origin.
  const float footHeight = controller->center().y - controller->height() * 0.5f + controller->radius();
  movingPlatform.activeGlobalPoint = object().position() + kUp * footHeight;
  movingPlatform.activeLocalPoint = platform.pointToLocal(movingPlatform.activeGlobalPoint);
  movingPlatform.activeGlobalRotation = object().rotation();
  movingPlatform.activeLocalRotation = inverted(platform.rotation()) * object().rotation();
}

void FPScontroller::onControllerHit(const ControllerHit& hit) {
  // Ground is a surface facing upward that is met on the way down. Of several contacts in one
  // move, a later one has to be flatter than the normal noted so far.
  if (hit.normal.y > 0 && hit.normal.y > groundNormal.y && hit.moveDirection.y < 0) {
    // A contact at the same spot as in the last move keeps the last normal, which steadies it on
    // edges. The 0.001 is a squared distance, so about 3 cm.
    const bool fresh =
        lengthSquared(hit.point - movement.lastHitPoint) > 0.001f || lengthSquared(lastGroundNormal) == 0;
    groundNormal = fresh ? hit.normal : lastGroundNormal;
    movingPlatform.hitPlatform = hit.object();
    movement.hitPoint = hit.point;
    movement.frameVelocity = {};
  }
  if (const Ref<RigidBody> body = hit.collider->body(); pushing.canPush && body) {
    // A steeply downward move means that the body is beneath the feet, and it isn't pushed.
    if (body->isKinematic() || hit.moveDirection.y < -0.3f) return;
    body->setVelocity(Vec3(hit.moveDirection.x, 0, hit.moveDirection.z) * pushing.pushPower);
  }
  if (hit.object().get<KillPlayerIfTouch>()) dieOfTouch();
}

void FPScontroller::dieOfTouch() {
  // The offline damage is looked for only without a PlayerDamage; with neither, the touch does
  // nothing.
  if (pd) return pd->TotalDamage(kTouchDeath);
  if (const Ref<SinglePlayerDamage> offline = get<SinglePlayerDamage>())
    offline->DoDamage(static_cast<int>(kTouchDeath));
}

void FPScontroller::onPhysicsStep() {
  if (movingPlatform.enabled && movingPlatform.activePlatform) {
    const Mat4 now = movingPlatform.activePlatform->localToWorld();
    if (!movingPlatform.newPlatform) {
      const Vec3 point = movingPlatform.activeLocalPoint;
      // Measures the point under the body, not the platform's centre, so turning counts too: 0.1 m
      // in a step of 0.02 s gives 5 metres a second.
      const Vec3 moved = Vec3(now * Vec4(point, 1)) - Vec3(movingPlatform.lastMatrix * Vec4(point, 1));
      movingPlatform.platformVelocity = moved / frameTime();
    }
    movingPlatform.lastMatrix = now;
    movingPlatform.newPlatform = false;
  } else if (movingPlatform.enabled) {
    movingPlatform.platformVelocity = {};
  }
  trackFall();
}

}  // namespace kelvard
