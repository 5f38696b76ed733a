/*
 * Aims and fires a tank's main gun. Each frame, while the gun is controlled, it advances the
 * reload clock, finds the point that the camera looks at and turns it, or the look input, into
 * steerInput and elevatorInput; the physics step then moves gun and barrel by those two values.
 * Fire() checks reload, rounds and muzzle before it spends a round, and the chosen shell supplies
 * the recoil, projectile, effects and sound. The angle and sound helpers here are open to other
 * code too.
 */
#include "vehicles/models/tank_cannon.h"

#include "platform/scene/type.h"
#include "player/hits/explosion.h"
#include "vehicles/models/tank_camera.h"
#include "vehicles/models/tank_controller.h"

namespace kelvard {
namespace {

constexpr float kAimReach = 100;      // metres ahead at which the aim points stand
constexpr float kElevationRate = 20;  // degrees a second at full input
constexpr float kDirectEase = 10;     // of the look input, a second
constexpr float kFireSoundNear = 30;  // metres within which the shot is at full volume
constexpr float kFireSoundFar = 500;  // metres beyond which it is silent

}  // namespace

// An angle of 350 becomes 530, wraps to 170 and ends as -10, so limits on either side of zero can
// be compared directly.
float foldedDegrees(float degrees) { return repeat(degrees + 180, 360) - 180; }

Ref<AudioSource> playOnce(SceneObject& holder, std::string_view name, const Asset<AudioClip>& clip, float nearMetres,
                          float farMetres, float pitch) {
  // No clip means no object and an empty reference, which callers must allow for.
  if (!clip) return {};
  const Ref<SceneObject> sound = createObject(std::string(name), &holder);
  sound->setLocalPosition({});
  Ref<AudioSource> source = sound->add<AudioSource>([&](AudioSource& made) {
    made.minDistance = nearMetres;
    made.maxDistance = farMetres;
    made.pitch = pitch;
    made.clip = clip;
  });
  source->play();
  // The holder removes itself after the clip's length, so repeated shots do not pile up objects
  // under the tank.
  destroy(sound, clip->length);
  return source;
}

void TankAmmunition::describe(Type<TankAmmunition>& type) {
  type.field("projectile", &TankAmmunition::projectile)
      .field("reloadTime", &TankAmmunition::reloadTime)
      .field("velocity", &TankAmmunition::velocity)
      .field("recoilForce", &TankAmmunition::recoilForce)
      .field("fireSoundClip", &TankAmmunition::fireSoundClip)
      .field("groundSmoke", &TankAmmunition::groundSmoke)
      .field("fireSmoke", &TankAmmunition::fireSmoke)
      .field("explosionPrefab", &TankAmmunition::explosionPrefab)
      .field("explosionForce", &TankAmmunition::explosionForce)
      .field("explosionRadius", &TankAmmunition::explosionRadius)
      .field("lifeTimeOfTheProjectile", &TankAmmunition::lifeTimeOfTheProjectile);
}

void TankCannon::describe(Type<TankCannon>& type) {
  type.field("tankRigid", &TankCannon::tankRigid)
      .field("mainGunRigid", &TankCannon::mainGunRigid)
      .field("tank", &TankCannon::tank)
      .field("tankCamera", &TankCannon::tankCamera)
      .field("horizontalSensitivity", &TankCannon::horizontalSensitivity)
      .field("verticalSensitivity", &TankCannon::verticalSensitivity)
      .field("mainGun", &TankCannon::mainGun)
      .field("barrel", &TankCannon::barrel)
      .field("barrelOut", &TankCannon::barrelOut)
      .field("canControl", &TankCannon::canControl)
      .field("rotationTorque", &TankCannon::rotationTorque)
      .field("maximumAngularVelocity", &TankCannon::maximumAngularVelocity)
      .field("maximumRotationLimit", &TankCannon::maximumRotationLimit)
      .field("minimumElevationLimit", &TankCannon::minimumElevationLimit)
      .field("maximumElevationLimit", &TankCannon::maximumElevationLimit)
      .field("ammunations", &TankCannon::ammunations)
      .field("selectedAmmunation", &TankCannon::selectedAmmunation)
      .field("currentAmmo", &TankCannon::currentAmmo);
  type.state("aimType", &TankCannon::aimType)
      .state("steerInput", &TankCannon::steerInput)
      .state("elevatorInput", &TankCannon::elevatorInput)
      .state("rotationOfTheGun", &TankCannon::rotationOfTheGun)
      .state("loadingTime", &TankCannon::loadingTime);
  type.method("Fire", &TankCannon::Fire)
      .method("ChangeAmmunation", static_cast<void (TankCannon::*)()>(&TankCannon::ChangeAmmunation));
}

void TankCannon::onWake() {
  if (!tank) tank = inParents<TankController>();
  // Depends on the line before, since the tank may only just have been found among the parents.
  if (!tankRigid && tank) tankRigid = tank->get<RigidBody>();
  // With three shells a stored index of 7 becomes 2. The inner max keeps the upper bound at 0 for
  // an empty list, because std::clamp needs a bound no lower than the first. ammunition() relies
  // on this range.
  selectedAmmunation = std::clamp(selectedAmmunation, 0, std::max(static_cast<int>(ammunations.size()) - 1, 0));
}

bool TankCannon::controlled() const { return canControl && tank && tank->canControl; }

const TankAmmunition* TankCannon::ammunition() const {
  // The pointer leads into the vector, so it holds only until the list is changed.
  return ammunations.empty() ? nullptr : &ammunations.at(static_cast<size_t>(selectedAmmunation));
}

void TankCannon::onFrame() {
  if (!controlled()) return;
  if (!tankCamera) {
    logError("{} needs a tank camera to aim", object().path());
    return;
  }
  // The clock runs only while the gun is controlled, so a reload pauses when control is lost. It
  // starts at 0, so the first shot waits too.
  loadingTime += frameTime();
  const Ref<SceneObject> eye = tankCamera->cameraMode == TankCamera::CameraMode::GunSight && tankCamera->gunCamera
                                   ? tankCamera->gunCamera
                                   : Ref<SceneObject>(tankCamera->object());
  // Must come before readInput(), which steers toward this point in orbit mode.
  locatedTarget = eye->position() + eye->forward() * kAimReach;
  if (barrelOut) directedTarget = barrelOut->position() + barrelOut->forward() * kAimReach;
  readInput();
}

void TankCannon::readInput() {
  aimType = tankCamera->cameraMode == TankCamera::CameraMode::Orbit ? AimType::Orbit : AimType::Direct;
  const TankSettings& keys = tank->settings;
  if (aimType == AimType::Orbit) {
    if (mainGun) {
      const Vec3 toward = mainGun->directionToLocal(locatedTarget - mainGun->position());
      // The sideways part of the unit direction is the input: a target square to the right gives
      // 1, one 30 degrees off at gun level gives 0.5, and one dead ahead gives 0, so the gun slows
      // as it comes round.
      steerInput = length(toward) > 0 ? toward.x / length(toward) : 0;
    }
    if (barrel) {
      const Vec3 toward = barrel->directionToLocal(locatedTarget - barrel->position());
      // Negated because lifting the barrel is a negative pitch.
      elevatorInput = length(toward) > 0 ? -toward.y / length(toward) : 0;
    }
  } else {
    // A 0.02 s frame closes a fifth of the gap to the input. The clamp stops frames longer than
    // 0.1 s from overshooting.
    const float ease = clamp01(kDirectEase * frameTime());
    steerInput += (TouchInput::axis(keys.mainGunXInput) * horizontalSensitivity - steerInput) * ease;
    elevatorInput += (-TouchInput::axis(keys.mainGunYInput) * verticalSensitivity - elevatorInput) * ease;
  }
  // Firing comes before changing, so pressing both in one frame fires the shell that was loaded.
  if (TouchInput::wasPressed(keys.fireKB)) Fire();
  if (TouchInput::wasPressed(keys.changeAmmunation)) ChangeAmmunation();
}

void TankCannon::onPhysicsStep() {
  if (!controlled()) return;
  const float step = frameTime();
  if (mainGun) turnGun(step);
  if (barrel) liftBarrel(step);
}

void TankCannon::turnGun(float step) {
  const float before = rotationOfTheGun;
  rotationOfTheGun = foldedDegrees(mainGun->localEulerAngles().y);
  // The difference is folded as well: passing from 179 to -179 degrees counts as 2 degrees, not
  // -358.
  rotationVelocity = foldedDegrees(rotationOfTheGun - before) / step;
  if (mainGunRigid) {
    mainGunRigid->maxAngularVelocity = maximumAngularVelocity;
    mainGunRigid->addRelativeTorque(kUp * (steerInput * toRadians(static_cast<float>(rotationTorque))),
                                    ForceMode::Acceleration);
    // A gun with its own body is left to the physics from here; writing its angles too would fight
    // the torque.
    return;
  }
  const float limit = static_cast<float>(maximumRotationLimit);
  // At 1 radian a second, a 0.02 s step turns the gun by 1.15 degrees at most.
  const float turn = std::clamp(steerInput, -1.0f, 1.0f) * toDegrees(maximumAngularVelocity) * step;
  mainGun->setLocalEulerAngles({0, std::clamp(rotationOfTheGun + turn, -limit, limit), 0});
}

void TankCannon::liftBarrel(float step) {
  const float pitch =
      foldedDegrees(barrel->localEulerAngles().x) + std::clamp(elevatorInput, -1.0f, 1.0f) * kElevationRate * step;
  // Negative is up, so the lift limit is the lower bound: limits of 25 and 10 allow -25 to 10.
  // Folding beforehand lets an angle read as 350 count as -10.
  barrel->setLocalEulerAngles({std::clamp(pitch, -maximumElevationLimit, minimumElevationLimit), 0, 0});
}

void TankCannon::Fire() {
  const TankAmmunition* shell = ammunition();
  // A refused shot costs neither a round nor reload time. The clock is compared with the selected
  // shell's own reload, so changing shells can shorten or lengthen the wait.
  if (!shell || loadingTime < shell->reloadTime || currentAmmo < 1 || !barrelOut) return;
  const Vec3 ahead = (mainGun ? mainGun : barrelOut)->forward();
  // An impulse is divided by the mass: 10000 newton seconds slow a 20000 kg hull by 0.5 m/s.
  if (tankRigid) tankRigid->addForce(-ahead * static_cast<float>(shell->recoilForce), ForceMode::Impulse);
  launch(*shell);
  if (shell->groundSmoke && tank) instantiate(shell->groundSmoke, tank->object().position(), tank->object().rotation());
  if (shell->fireSmoke) instantiate(shell->fireSmoke, barrelOut->position(), barrelOut->rotation());
  fireSoundSource = playOnce(object(), kFireSound, shell->fireSoundClip, kFireSoundNear, kFireSoundFar);
  currentAmmo -= 1;
  loadingTime = 0;
}

// Relies on Fire() having checked barrelOut. Values that the shell leaves empty or at 0 do not
// touch the projectile's own.
void TankCannon::launch(const TankAmmunition& shell) {
  if (!shell.projectile) return;
  const Ref<SceneObject> made = instantiate(shell.projectile, barrelOut->position(), barrelOut->rotation());
  if (!made) return;
  if (const Ref<Projectile> flight = made->get<Projectile>()) {
    if (shell.explosionPrefab) flight->explosion = shell.explosionPrefab;
    if (shell.lifeTimeOfTheProjectile > 0) flight->timeOut = static_cast<float>(shell.lifeTimeOfTheProjectile);
    if (shell.explosionForce > 0) flight->explosionForce = shell.explosionForce;
    if (shell.explosionRadius > 0) flight->explosionRadius = shell.explosionRadius;
  }
  if (const Ref<RigidBody> body = made->get<RigidBody>()) {
    // A velocity change ignores mass, so 120 means 120 m/s for a shell of any weight.
    body->addForce(barrelOut->forward() * static_cast<float>(shell.velocity), ForceMode::VelocityChange);
  }
}

void TankCannon::ChangeAmmunation() {
  if (ammunations.empty()) return;
  // The last shell wraps to the first: with three, index 2 goes to 0. The reload clock is not
  // restarted.
  selectedAmmunation = (selectedAmmunation + 1) % static_cast<int>(ammunations.size());
}

void TankCannon::ChangeAmmunation(int index) {
  if (index >= 0 && index < static_cast<int>(ammunations.size())) selectedAmmunation = index;
}

}  // namespace kelvard
