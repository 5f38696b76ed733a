/*
 * Keeps the weapon readout of the match's HUD current and draws the crosshair. AmmoDisplay claims
 * the static instance on waking, fills its empty widgets on the first frame, and then shows the
 * vehicle's weapon or the held one, by mode. WeaponCrosshair works apart from it: onFrame moves
 * the gap `distance` and decides visibility, and onGui draws four lines from the result. Both find
 * the weapon manager below their root object, even while it is inactive.
 */
#include "player/hud/ammo_display.h"

#include "match/director/mode_rules.h"
#include "player/body/player_damage.h"

#include "platform/input/touch_input.h"
#include "platform/scene/type.h"
#include "platform/ui/gui.h"
#include "player/control/fps_controller.h"
#include "player/loadout/weapon.h"
#include "player/match_context.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {
namespace {

constexpr int kRoomGrenades = 3;
constexpr float kCrosshairBase = 550;  // pixels of screen width at which sizes are as written

using GunType = WeaponScript::gunType;

}  // namespace

void AmmoDisplay::describe(Type<AmmoDisplay>& type) {
  type.field("grenadeCountText", &AmmoDisplay::grenadeCountText)
      .field("ammoText", &AmmoDisplay::ammoText)
      .field("myGun", &AmmoDisplay::myGun)
      .field("myGunName", &AmmoDisplay::myGunName)
      .state("mode", &AmmoDisplay::mode)
      .state("CurrentVehicle", &AmmoDisplay::CurrentVehicle)
      .state("weaponManager", &AmmoDisplay::weaponManager)
      .state("once", &AmmoDisplay::once);
}

std::string AmmoDisplay::ammoLine(const WeaponScript& weapon) {
  switch (weapon.GunType) {
    case GunType::MACHINE_GUN: return fmt::format("{} | {}", weapon.machineGun.bulletsLeft, weapon.machineGun.clips);
    case GunType::GRENADE_LAUNCHER: return fmt::to_string(weapon.grenadeLauncher.ammoCount);
    case GunType::SHOTGUN: return fmt::format("{} | {}", weapon.ShotGun.bulletsLeft, weapon.ShotGun.clips);
    case GunType::KNIFE: return "∞";
  }
  // Reached when GunType matches no case above; the text is then blank.
  return {};
}

void AmmoDisplay::onWake() {
  // A remote player's copy must not take over the instance. Its weaponManager stays empty, which
  // ends onFrame early in Player mode.
  if (onRemoteCopy(object())) return;
  instance = this;
  weaponManager = object().root().inChildren<WeaponManager>(Inactive::Include);
}

void AmmoDisplay::onFirstFrame() {
  HudParts parts = matchHud();
  // A widget that is already set is kept; the match's HUD fills just the gaps.
  if (!myGun) myGun = parts.gunIcon;
  if (!myGunName) myGunName = parts.gunName;
  if (!grenadeCountText) grenadeCountText = parts.grenadeCount;
  if (!ammoText) ammoText = parts.ammunition;
}

void AmmoDisplay::onDestroy() {
  // When a newer display has taken the instance, destroying the old one must not hide the icon's
  // parent that the new one uses.
  if (instance.get() == this && myGun && myGun->object().parent()) myGun->object().parent()->setActive(false);
}

void AmmoDisplay::onFrame() {
  showIconAndName();
  if (mode == AmmoDisplayMode::Vehicle) return showVehicleWeapon();
  if (!weaponManager) return;
  // The weapon shown is kept until its object goes inactive, as after a switch, and then the
  // manager's current slot is taken. An index outside the slots leaves the last text standing.
  if (!weaponscript || !weaponscript->object().isActive()) {
    const auto& slots = weaponManager->allWeapons;
    if (weaponManager->index < 0 || weaponManager->index >= static_cast<int>(slots.size())) return;
    weaponscript = slots[weaponManager->index];
  }
  if (ammoText && weaponscript) ammoText->setPlainText(ammoLine(*weaponscript));
  showGrenades();
}

void AmmoDisplay::showVehicleWeapon() {
  if (!CurrentVehicle) return;
  Ref<VehicleBehaviour> vehicle = CurrentVehicle->get<VehicleBehaviour>();
  Ref<HelicopterBehaviour> helicopter = CurrentVehicle->get<HelicopterBehaviour>();
  // Covers three cases before CurWeapon is called: a vehicle without weapons, neither component
  // present, and a helicopter without weapons.
  if (vehicle ? vehicle->Weapons.empty() : !helicopter || helicopter->Weapons.empty()) return;
  const VehicleWeaponSet& weapon = vehicle ? vehicle->CurWeapon() : helicopter->CurWeapon();
  if (myGun && weapon.image) showIcon(weapon.image);
  if (myGunName) myGunName->setPlainText(weapon.Name);
  // A helicopter's guns show only what is left before they cool; a car's or tank's also what they hold.
  if (ammoText) {
    // A helicopter gun that may spend 20 and has spent 5 shows 15.
    ammoText->setPlainText(vehicle ? weapon.ammoLine()
                                   : fmt::to_string(weapon.AmmoToSpendTilCooldown - weapon.CurAmmoSpent));
  }
}

void AmmoDisplay::showIconAndName() {
  if (mode != AmmoDisplayMode::Player || !weaponManager || !weaponManager->SelectedWeapon) return;
  const Weapon* entry = catalogueEntry(weaponManager->SelectedWeapon->weaponName);
  // A weapon missing from the catalogue leaves the previous icon and name in place.
  if (!entry) return;
  showIcon(entry->Icon);
  if (myGunName) myGunName->setPlainText(entry->Name);
}

void AmmoDisplay::showIcon(const Sprite& icon) {
  if (!myGun) return;
  myGun->sprite = icon;
  // Without a picture the image would be a bare white plate.
  myGun->object().setActive(static_cast<bool>(icon));
}

void AmmoDisplay::showGrenades() {
  const auto& slots = weaponManager->allWeapons;
  if (slots.size() < 2 || !slots[1]) return;
  // A reference, so the raise below changes the weapon's real count and not just the text.
  int& grenades = slots[1]->grenadeLauncher.ammoCount;
  // The first time a room's count is seen at 1 it becomes 3, and the text follows on the next
  // frame. `once` then stops a refill when throws bring it back to 1. A zombie gets no raise and
  // leaves `once` unset, so it can still come later.
  if (!once && grenades == 1 && inRoomMatch()) {
    if (!playsAsZombie()) {
      grenades = kRoomGrenades;
      once = true;
    }
    return;
  }
  if (playsAsZombie() || matchMode() == modes::Zombies) return;
  if (inRoomMatch() && localTeam() == team::Zombies) return;
  if (grenadeCountText) grenadeCountText->setPlainText(fmt::to_string(grenades));
}

void WeaponCrosshair::describe(Type<WeaponCrosshair>& type) {
  type.field("crosshairTexture", &WeaponCrosshair::crosshairTexture)
      .field("length", &WeaponCrosshair::length)
      .field("width", &WeaponCrosshair::width)
      .field("dynamicCrosshair", &WeaponCrosshair::dynamicCrosshair)
      .field("crosshairResponce", &WeaponCrosshair::crosshairResponce)
      .field("defaultDistance", &WeaponCrosshair::defaultDistance)
      .field("smooth", &WeaponCrosshair::smooth)
      .state("distance", &WeaponCrosshair::distance)
      .state("crosshair", &WeaponCrosshair::crosshair);
}

void WeaponCrosshair::onWake() {
  motor = object().root().get<FPScontroller>();
  weaponManager = object().root().inChildren<WeaponManager>(Inactive::Include);
  distance = defaultDistance;
}

void WeaponCrosshair::ease(float target) {
  currentDistance = target;
  // Covers a share of the remaining way: with smooth 0.3 and a frame of 0.03 seconds, a tenth, so
  // 40 moves to 48 on the way to 120. The clamp makes a frame longer than smooth land on the
  // target instead of beyond it.
  distance += (target - distance) * clamp01(frameTime() / smooth);
}

void WeaponCrosshair::onFrame() {
  if (weaponManager && weaponManager->SelectedWeapon) weaponScript = weaponManager->SelectedWeapon;
  // While time stands almost still the gap and visibility are held, though the weapon above is
  // still followed.
  if (timeScale() < 0.01f) return;
  if (!dynamicCrosshair) {
    distance = defaultDistance;
  } else {
    const bool pressed = TouchInput::wasPressed(Key::Mouse0);
    const WeaponScript* weapon = weaponScript.get();
    if (weapon && (pressed || weapon->fire) && weapon->singleFire) {
      if (pressed && weapon->canFire && !weapon->isReload && !weapon->noBullets) {
        // The limit is tested before adding: with a response of 60 it is 240, so a gap of 220
        // still grows to 280 and then waits to ease back. A press that can't fire eases toward
        // rest instead.
        if (distance < crosshairResponce * 4) distance += crosshairResponce;
      } else {
        ease(defaultDistance);
      }
    } else if (weapon && (pressed || weapon->fire)) {
      // Sustained fire opens the gap toward 120 by default; an empty weapon lets it close.
      ease(weapon->fire && !weapon->noBullets ? crosshairResponce * 2 : defaultDistance);
    } else {
      const bool walking = motor && motor->Walking;
      // Walking at a speed of 5 aims for 60 + 2 * 5 = 70.
      ease(walking ? crosshairResponce + 2 * glm::length(motor->movement.velocity) : defaultDistance);
    }
  }
  if (weaponScript) crosshair = !weaponScript->aimed;
}

void WeaponCrosshair::onGui() {
  Gui gui;
  if (weaponScript && weaponScript->inSight) gui.color = {1, 0, 0, 1};
  const Rect screen = Gui::screen();
  // The gap is compared before scaling: on a screen 1080 high, one above 540 draws nothing.
  if (!crosshair || !onFoot() || distance > static_cast<float>(static_cast<int>(screen.height) / 2)) return;
  // The dead look on at their ragdoll with nothing to aim.
  if (const Ref<PlayerDamage> health = object().root().get<PlayerDamage>(); health && health->currentHp <= 0) return;
  const float W = screen.width, H = screen.height;
  const float s = W / kCrosshairBase;
  // At 1100 wide the scale is 2, so a gap of 40 becomes 80, a length of 15 becomes 30 and a width
  // of 1 becomes 1.2.
  const float d = distance * s, l = length * s, w = width * s * 0.6f;
  const auto line = [&](Rect rect) { crosshairTexture ? gui.drawTexture(rect, crosshairTexture) : gui.fill(rect); };
  // d is the whole opening between opposite lines, half on either side of the middle: with those
  // sizes the left line spans 480 to 510 and the right one starts at 590.
  line({(W - d) / 2 - l, (H - w) / 2, l, w});
  line({(W + d) / 2, (H - w) / 2, l, w});
  line({(W - w) / 2, (H - d) / 2 - l, w, l});
  line({(W - w) / 2, (H + d) / 2, w, l});
}

}  // namespace kelvard
