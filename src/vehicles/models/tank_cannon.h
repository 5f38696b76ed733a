#pragma once

#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/content/model.h"
#include "platform/input/touch_input.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/objects.h"

namespace kelvard {

class TankCamera;
class TankController;

/// One kind of shell that a tank's main gun loads.
struct TankAmmunition {
  Template projectile;
  float reloadTime = 3;     // seconds between shots
  int velocity = 120;       // metres a second at the muzzle
  int recoilForce = 10000;  // newton seconds pushed back into the hull
  Asset<AudioClip> fireSoundClip;
  Template groundSmoke;             // raised round the tank by the blast
  Template fireSmoke;               // at the muzzle
  Template explosionPrefab;         // where the shell bursts, in place of its own; none keeps the shell's
  float explosionForce = 0;         // the burst's push; 0 keeps the burst's own
  float explosionRadius = 0;        // metres of the burst's reach; 0 keeps the burst's own
  int lifeTimeOfTheProjectile = 0;  // seconds before a shell that strikes nothing bursts anyway; 0 keeps its own

  static void describe(Type<TankAmmunition>& type);
};

/// The name of the object that a shot's sound plays from.
inline constexpr std::string_view kFireSound = "FireSound";

/// An angle brought into -180..180 degrees.
float foldedDegrees(float degrees);
/// A sound from a new object of that name under `holder`, gone when the clip ends; it returns the source.
Ref<AudioSource> playOnce(SceneObject& holder, std::string_view name, const Asset<AudioClip>& clip, float nearMetres,
                          float farMetres, float pitch = 1);

/// How the gun finds its aim: toward the point that the orbiting camera looks at, or straight from the look input.
enum class AimType { Orbit, Direct };

/// The main gun of a `TankController`: it turns the gun and lifts the barrel toward the aim, and fires the chosen
/// shell with recoil, once its reload is over. Local only: a networked tank fires through its `VehicleBehaviour`.
class TankCannon final : public Component {
 public:
  Ref<RigidBody> tankRigid;
  Ref<RigidBody> mainGunRigid;  // a gun on a hinge is turned by torque; without one, the gun turns by itself
  Ref<TankController> tank;
  Ref<TankCamera> tankCamera;
  AimType aimType = AimType::Orbit;  // follows the camera's mode
  float horizontalSensitivity = 1, verticalSensitivity = 1;
  Ref<SceneObject> mainGun;    // turns about its up axis
  Ref<SceneObject> barrel;     // lifts about its right axis
  Ref<SceneObject> barrelOut;  // the muzzle
  bool canControl = true;
  float steerInput = 0, elevatorInput = 0;  // -1..1
  int rotationTorque = 40;                  // degrees a second squared at full turn, for a gun on a hinge
  float maximumAngularVelocity = 1;         // radians a second
  int maximumRotationLimit = 160;           // degrees either side of ahead
  float minimumElevationLimit = 10;         // degrees the barrel dips
  float maximumElevationLimit = 25;         // degrees it lifts
  float rotationVelocity = 0;               // degrees a second, as measured
  float rotationOfTheGun = 0;               // degrees from ahead, -180..180
  Vec3 locatedTarget, directedTarget;       // 100 m along the camera's and the muzzle's view
  std::vector<TankAmmunition> ammunations;
  int selectedAmmunation = 0;
  int currentAmmo = 20;
  float loadingTime = 0;             // seconds since the last shot
  Ref<AudioSource> fireSoundSource;  // of the last shot, while it sounds

  static void describe(Type<TankCannon>& type);

  void Fire();
  void ChangeAmmunation();
  /// Any index of `ammunations`; others are ignored.
  void ChangeAmmunation(int index);
  bool controlled() const;
  const TankAmmunition* ammunition() const;

 private:
  void onWake() override;
  void onFrame() override;
  void onPhysicsStep() override;

  void readInput();
  void launch(const TankAmmunition& shell);
  void turnGun(float step);
  void liftBarrel(float step);
};

}  // namespace kelvard
