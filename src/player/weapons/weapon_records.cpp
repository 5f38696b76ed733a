/*
 * Binds the keys that weapon templates write to the members of the plain settings records, one
 * `describe` for each record. A key is the only link between a template and its member, so
 * renaming one means changing the templates with it.
 */
#include "player/weapons/weapon_records.h"

#include "platform/scene/type.h"

namespace kelvard {

// `machineGunDefaultClips` has no key: `WeaponScript::wakeBehaviour` copies it from `clips`. A
// `bulletsLeft` from a template lasts only until that same set-up, which fills the clip from
// `bulletsPerClip`.
void MachineGun::describe(Type<MachineGun>& type) {
  type.field("bullet", &MachineGun::bullet)
      .field("muzzleFlash", &MachineGun::muzzleFlash)
      .field("newMuzzleFlash", &MachineGun::newMuzzleFlash)
      .field("fireSound", &MachineGun::fireSound)
      .field("reloadSound", &MachineGun::reloadSound)
      .field("pointLight", &MachineGun::pointLight)
      .field("fireRate", &MachineGun::fireRate)
      .field("bulletsPerClip", &MachineGun::bulletsPerClip)
      .field("clips", &MachineGun::clips)
      .field("bulletsLeft", &MachineGun::bulletsLeft)
      .field("reloadTime", &MachineGun::reloadTime)
      .field("NoAimErrorAngle", &MachineGun::NoAimErrorAngle)
      .field("AimErrorAngle", &MachineGun::AimErrorAngle);
}

// `clips` is read once more at set-up, as the reserve that `RefillAmmo` returns to, so it must
// hold the full starting reserve.
void shotGun::describe(Type<shotGun>& type) {
  type.field("bullet", &shotGun::bullet)
      .field("fractions", &shotGun::fractions)
      .field("errorAngle", &shotGun::errorAngle)
      .field("fireRate", &shotGun::fireRate)
      .field("reloadTime", &shotGun::reloadTime)
      .field("fireSound", &shotGun::fireSound)
      .field("reloadSound", &shotGun::reloadSound)
      .field("bulletsPerClip", &shotGun::bulletsPerClip)
      .field("bulletsLeft", &shotGun::bulletsLeft)
      .field("clips", &shotGun::clips)
      .field("smoke", &shotGun::smoke);
}

// For a launcher `ammoCount` is both the starting load and the refill amount. The hand grenade's
// is replaced by a fixed count outside offline matches.
void GrenadeLauncher::describe(Type<GrenadeLauncher>& type) {
  type.field("projectile", &GrenadeLauncher::projectile)
      .field("fireSound", &GrenadeLauncher::fireSound)
      .field("reloadSound", &GrenadeLauncher::reloadSound)
      .field("initialSpeed", &GrenadeLauncher::initialSpeed)
      .field("shotDelay", &GrenadeLauncher::shotDelay)
      .field("waitBeforeReload", &GrenadeLauncher::waitBeforeReload)
      .field("reloadTime", &GrenadeLauncher::reloadTime)
      .field("ammoCount", &GrenadeLauncher::ammoCount);
}

void Knife::describe(Type<Knife>& type) {
  type.field("bullet", &Knife::bullet)
      .field("fireSound", &Knife::fireSound)
      .field("fireRate", &Knife::fireRate)
      .field("delayTime", &Knife::delayTime);
}

void AimVariables::describe(Type<AimVariables>& type) {
  type.field("aimPosition", &AimVariables::aimPosition)
      .field("smoothTime", &AimVariables::smoothTime)
      .field("toFov", &AimVariables::toFov)
      .field("aimBobbingAmount", &AimVariables::aimBobbingAmount)
      .field("playAnimation", &AimVariables::playAnimation);
}

void RotationReal::describe(Type<RotationReal>& type) {
  type.field("RotationAmplitude", &RotationReal::RotationAmplitude).field("smooth", &RotationReal::smooth);
}

// The key is `Smooth` with a capital here, but `smooth` in RotationReal and cameraRecoil.
void SmoothMov::describe(Type<SmoothMov>& type) {
  type.field("maxAmount", &SmoothMov::maxAmount).field("Smooth", &SmoothMov::Smooth);
}

void cameraRecoil::describe(Type<cameraRecoil>& type) {
  type.field("recoilPower", &cameraRecoil::recoilPower)
      .field("shakeAmount", &cameraRecoil::shakeAmount)
      .field("smooth", &cameraRecoil::smooth);
}

}  // namespace kelvard
