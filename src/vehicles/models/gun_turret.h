#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/model.h"
#include "platform/input/key.h"
#include "platform/physics/colliders.h"
#include "platform/physics/joints.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// The fire button ("Fire1"): the left mouse button, or the on-screen fire control.
inline constexpr Key kFire1 = Key::Mouse0;

/// How far a hinge lets its turret swing, in degrees either way of where it stood.
struct JointRotationLimit {
  float min = 0, max = 0;
  bool operator==(const JointRotationLimit&) const = default;
};

/// A stand-alone turret on a hinge joint: it swings toward its target with torque, lifts its barrel toward it, and
/// fires a shell on the fire button while it is loaded and has shells left. Local only.
class TankGunController final : public Component {
 public:
  Ref<SceneObject> target;
  Ref<SceneObject> barrel;     // lifts toward the target
  Ref<SceneObject> barrelOut;  // the muzzle
  Ref<SceneObject> tank;       // what the turret stands on; the blast's dust rises under it
  Template bullet;             // a template with a rigid body
  Template groundSmoke, fireSmoke;
  Asset<AudioClip> fireSoundClip;
  int rotationTorque = 100;          // degrees a second squared at full turn
  float maximumAngularVelocity = 1;  // radians a second
  int maximumRotationLimit = 160;    // degrees either side of where the hinge started
  float minimumElevationLimit = 10;  // degrees the barrel dips
  float maximumElevationLimit = 25;  // degrees it lifts
  bool useLimitsForRotation = true;
  float bulletVelocity = 250;  // metres a second
  float recoilForce = 500;     // metres a second of kick, spread by the turret's mass
  int ammo = 15;
  float reloadTime = 3;   // seconds
  float loadingTime = 3;  // seconds since the last shot; a turret starts loaded
  float inputSteer = 0;   // -1..1, toward the target
  float rotationVelocity = 0, rotationOfTheGun = 0;
  Ref<HingeJoint> joint;
  std::vector<Ref<BoxCollider>> colliders;
  Ref<AudioSource> fireSoundSource;  // of the last shot, while it sounds

  static void describe(Type<TankGunController>& type);

  /// The hinge's limits; none without a joint.
  JointRotationLimit jointRotationLimit() const;
  void setJointRotationLimit(JointRotationLimit limit);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;

  void shoot();
  void applyLimits();
  void aimBarrel(float step);
};

}  // namespace kelvard
