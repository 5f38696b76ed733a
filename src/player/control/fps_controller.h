#pragma once

#include "platform/math/curve.h"
#include "platform/physics/character_controller.h"

namespace kelvard {

class PlayerDamage;

struct FPScontrollerMovement {
  float maxForwardSpeed = 10;  // metres a second; the posture rules set the three every frame
  float maxSidewaysSpeed = 10;
  float maxBackwardsSpeed = 10;
  float WalkSpeed = 6;
  float RunSpeed = 9;
  bool canCrouch = true;
  float CrouchSpeed = 3;
  float crouchHeight = 1.5f;  // metres
  /// Each frame the capsule moves by frame time / crouchSmooth of the way to its new height.
  float crouchSmooth = 8;
  bool canProne = true;
  float ProneSpeed = 1.5f;
  float proneHeight = 0.7f;
  Curve slopeSpeedMultiplier{{{-90, 1}, {0, 1}, {90, 0}}};  // of the slope in degrees
  float maxGroundAcceleration = 30;                         // metres a second, a second
  float maxAirAcceleration = 20;
  float gravity = 10;
  float maxFallSpeed = 20;
  bool enableGravity = true;
  CollisionFlags collisionFlags;
  Vec3 velocity;
  Vec3 frameVelocity;
  Vec3 hitPoint;
  Vec3 lastHitPoint{kInfinity, 0, 0};

  static void describe(Type<FPScontrollerMovement>& type);
};

struct FPScontrollerJumping {
  bool enabled = true;
  float baseHeight = 1;      // metres
  float extraHeight = 4.1f;  // metres more while the button is held
  float perpAmount = 0;
  float steepPerpAmount = 0.5f;
  bool jumping = false;
  bool holdingJumpButton = false;
  float lastStartTime = 0;
  float lastButtonDownTime = -100;
  Vec3 jumpDir{0, 1, 0};

  static void describe(Type<FPScontrollerJumping>& type);
};

enum class FPSMovementTransferOnJump { None, InitTransfer, PermaTransfer, PermaLocked };

struct FPScontrollerMovingPlatform {
  bool enabled = true;
  FPSMovementTransferOnJump movementTransfer = FPSMovementTransferOnJump::PermaTransfer;
  Ref<SceneObject> hitPlatform;
  Ref<SceneObject> activePlatform;
  Vec3 activeLocalPoint;
  Vec3 activeGlobalPoint;
  Quat activeLocalRotation;
  Quat activeGlobalRotation;
  Mat4 lastMatrix{1};
  Vec3 platformVelocity;
  bool newPlatform = false;

  static void describe(Type<FPScontrollerMovingPlatform>& type);
};

struct FPScontrollerSliding {
  bool enabled = true;
  float slidingSpeed = 15;
  float sidewaysControl = 1;
  float speedControl = 0.4f;

  static void describe(Type<FPScontrollerSliding>& type);
};

struct FPScontrollerPushing {
  bool canPush = true;
  float pushPower = 2;

  static void describe(Type<FPScontrollerPushing>& type);
};

struct FallDamage {
  float fallLimit = 0.5f;  // seconds of descent that do no harm
  float fallDamageMultiplier = 5;

  static void describe(Type<FallDamage>& type);
};

/// The local player's motor: turns the requests of `FPSinput` into moves of the body's character controller, with
/// acceleration limits, gravity, a held-button jump, sliding on steep slopes, moving platforms, pushing, running,
/// crouching, prone, ladders, fall damage and kill-on-touch volumes.
class FPScontroller final : public Component {
 public:
  std::vector<std::string> tagsToShoot;  // tags at which the held weapon fires by itself, with auto-fire on
  bool canControl = true;
  Ref<SceneObject> lookObj;  // the eye holder, whose height follows the capsule's
  bool useFixedUpdate = false;
  bool Running = false;
  bool Walking = false;
  bool canRun = true;
  Ref<SceneObject> mainCamera;
  bool onLadder = false;
  Vec3 inputMoveDirection;
  bool inputJump = false;
  bool inputRun = false;
  bool inputCrouch = false;
  bool inputProne = false;
  FPScontrollerMovement movement;
  bool crouch = false;
  float standartHeight = 2;
  float centerY = 0;
  bool canStand = true;
  bool canStandCrouch = true;
  bool prone = false;
  FPScontrollerJumping jumping;
  FPScontrollerMovingPlatform movingPlatform;
  FPScontrollerSliding sliding;
  FPScontrollerPushing pushing;
  FallDamage fallDamage;
  bool grounded = true;
  Vec3 groundNormal;
  Vec3 lastGroundNormal;
  Ref<SceneObject> tr;
  Ref<CharacterController> controller;
  Ref<PlayerDamage> pd;
  float playerYSpeed = 0;  // metres a second downward over the last physics step
  float previousPositionY = 0;
  bool previousGrounded = true;
  float timeInAir = 0;  // seconds of descent

  static void describe(Type<FPScontroller>& type);

  void OnLadder();
  void OffLadder();
  bool IsJumping() const { return jumping.jumping; }
  bool IsSliding() const;
  bool IsTouchingCeiling() const { return movement.collisionFlags.above; }
  bool IsGrounded() const { return grounded; }
  Vec3 GetDirection() const { return inputMoveDirection; }
  void SetControllable(bool controllable) { canControl = controllable; }
  void SetVelocity(Vec3 velocity);

 private:
  void onWake() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onControllerHit(const ControllerHit& hit) override;
  /// A surface that kills on touch: the room body asks for its death as any damage, the offline body takes it.
  void dieOfTouch();

  bool interfaceBlocks() const;
  void motorStep();
  float moveCapsule(Vec3 velocity);
  Vec3 velocityAfterMove(Vec3 requested, Vec3 before);
  Vec3 applyInputVelocityChange(Vec3 velocity);
  Vec3 applyGravityAndJumping(Vec3 velocity);
  void carryOnPlatform();
  void noteGroundChange(float pushDown);
  void notePlatformPoint();
  bool riding() const;
  bool transfersOnJump() const;
  void subtractPlatformVelocity();
  Vec3 desiredHorizontalVelocity() const;
  float maxSpeedInDirection(Vec3 direction) const;
  bool tooSteep() const;
  void runRule();
  void onRunning();
  void offRunning();
  void crouchStep();
  void proneStep();
  bool headRoom(float height) const;
  void easeHeight(float height, float center);
  void trackFall();
};

}  // namespace kelvard
