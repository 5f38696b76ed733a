#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/physics/character_controller.h"

// Climbing: a `Ladder` volume in the map latches the body's `LadderPlayer`, which moves it along the ladder for as
// long as something solid stands right in front of the body. So the trigger lies against the solid ladder and
// reaches out from it less than a body's radius (0.4 m).

namespace kelvard {

class FPScontroller;
class FPSMouseLook;
class WeaponManager;

class Ladder final : public Component {
 public:
  Ref<SceneObject> ladderBottom;
  Ref<SceneObject> ladderTop;
  Vec3 climbDirection;

  static void describe(Type<Ladder>& type);

  Vec3 ClimbDirection() const { return climbDirection; }

 private:
  void onFirstFrame() override;
  void onTriggerEnter(Collider& other) override;
};

class LadderPlayer final : public Component {
 public:
  float climbSpeed = 6;              // metres a second
  float climbDownThreshold = -0.4f;  // looking lower than this climbs down
  Vec3 climbDirection;
  Vec3 lateralMove;
  Vec3 ladderMovement;
  Ref<Ladder> currentLadder;
  bool latchedToLadder = false;
  bool inLandingPad = false;  // "Vertical" also moves the body along its own forward axis
  Ref<CharacterController> controller;
  bool trigger = false;

  static void describe(Type<LadderPlayer>& type);

  void LatchLadder(Ladder& ladder);
  void UnlatchLadder();

 private:
  void onWake() override;
  void onPhysicsStep() override;
  bool ladderAhead() const;
};

/// Gives the body control only while the map's object tagged "EnableHelper" is active.
class EnableHelper final : public Component {
 public:
  Ref<FPScontroller> fpsController;
  Ref<WeaponManager> weaponManager;
  Ref<FPSMouseLook> mouseLook1;
  Ref<FPSMouseLook> mouseLook2;
  Ref<SceneObject> enablerReferenceObject;

  static void describe(Type<EnableHelper>& type);

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void switchControl(bool on);
};

/// Steps while walking, running and crouching.
class FPSSoundController final : public Component {
 public:
  std::vector<Asset<AudioClip>> walkSounds;
  float walkStepLength = 0.45f;  // seconds between steps
  float runStepLenght = 0.38f;
  float crouchStepLenght = 0.38f;
  Ref<FPScontroller> motor;
  float lastStep = -10;
  float StepLenght = 0;

  static void describe(Type<FPSSoundController>& type);

 private:
  void onWake() override;
  void onPhysicsStep() override;
  void step();
};

}  // namespace kelvard
