/*
 * Chooses the clips of a player's figure from held keys, the motor's state and the selected
 * weapon. The first frame sets up looping, layers and speeds; after that `afterFrame` advances two
 * timers and runs `upperBody`, then `movement`. The hands' actions go through `ready`, which holds
 * them back until the last reload or shot has run its time. `animationForHands` names what the
 * hands do and is also read by `ready`, while `animationSyncHelper` keeps the last clip chosen for
 * the legs.
 */
#include "player/control/character_animation.h"
#include "match/director/mode_rules.h"

#include "platform/input/touch_input.h"
#include "platform/scene/type.h"
#include "player/control/fps_controller.h"
#include "player/match_context.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr float kFade = 0.2f;  // seconds

}  // namespace

void CharacterAnimation::animations::describe(Type<animations>& type) {
  type.field("reload", &animations::reload)
      .field("fireStill", &animations::fireStill)
      .field("knifeHit", &animations::knifeHit)
      .field("throwNade", &animations::throwNade)
      .field("jumpPose", &animations::jumpPose)
      .field("stayIdle", &animations::stayIdle)
      .field("crouchIdle", &animations::crouchIdle)
      .field("walkFront", &animations::walkFront)
      .field("walkBack", &animations::walkBack)
      .field("walkLeft", &animations::walkLeft)
      .field("walkRight", &animations::walkRight)
      .field("runFront", &animations::runFront)
      .field("crouchFront", &animations::crouchFront)
      .field("crouchLeft", &animations::crouchLeft)
      .field("crouchRight", &animations::crouchRight)
      .field("crouchBack", &animations::crouchBack)
      .field("gunIdle", &animations::gunIdle)
      .field("pistolIdle", &animations::pistolIdle)
      .field("knifeIdle", &animations::knifeIdle);
}

void CharacterAnimation::describe(Type<CharacterAnimation>& type) {
  type.field("weaponManager", &CharacterAnimation::weaponManager)
      .field("Animations", &CharacterAnimation::Animations)
      .field("twoHandedWeapons", &CharacterAnimation::twoHandedWeapons)
      .field("pistols", &CharacterAnimation::pistols)
      .field("knivesNades", &CharacterAnimation::knivesNades)
      .field("pistolNames", &CharacterAnimation::pistolNames)
      .field("reloadTime", &CharacterAnimation::reloadTime)
      .field("fireTime", &CharacterAnimation::fireTime)
      .field("fireSpeed", &CharacterAnimation::fireSpeed)
      .field("reloadSpeed", &CharacterAnimation::reloadSpeed)
      .state("animationSyncHelper", &CharacterAnimation::animationSyncHelper)
      .state("animationForHands", &CharacterAnimation::animationForHands)
      .state("activeWeapon", &CharacterAnimation::activeWeapon)
      .state("animationType", &CharacterAnimation::animationType)
      .state("action", &CharacterAnimation::action);
  type.method("ThirdPersonWeaponControl1", &CharacterAnimation::ThirdPersonWeaponControl1);
}

// The order of the tests decides: a weapon in `twoHandedWeapons` gets `gunIdle` even if its name
// is also in `pistolNames`. The three weapon lists match by object identity, `pistolNames` by
// name. A weapon that fits nothing gets `gunIdle`. The result refers to a string inside
// `Animations`, not to a copy.
const std::string& CharacterAnimation::handsIdle(const WeaponScript& weapon) const {
  const auto listed = [&](const std::vector<Ref<WeaponScript>>& list) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<WeaponScript>& one) { return one.get() == &weapon; });
  };
  if (listed(twoHandedWeapons)) return Animations.gunIdle;
  if (listed(knivesNades) || weapon.GunType == WeaponScript::gunType::KNIFE ||
      weapon.weaponName == WeaponScript::kHandGrenade) {
    return Animations.knifeIdle;
  }
  const bool pistol =
      listed(pistols) || std::find(pistolNames.begin(), pistolNames.end(), weapon.weaponName) != pistolNames.end();
  return pistol ? Animations.pistolIdle : Animations.gunIdle;
}

ClipPlayer* CharacterAnimation::clipPlayer() const { return get<ClipPlayer>().get(); }

void CharacterAnimation::onFirstFrame() {
  fpsController = object().root().get<FPScontroller>();
  if (ClipPlayer* clips = clipPlayer()) {
    const animations& a = Animations;
    for (const std::string* name :
         {&a.reload, &a.fireStill, &a.knifeHit, &a.throwNade, &a.stayIdle, &a.crouchIdle, &a.walkFront, &a.walkBack,
          &a.walkLeft, &a.walkRight, &a.runFront, &a.crouchFront, &a.crouchLeft, &a.crouchRight, &a.crouchBack}) {
      // `jumpPose` is not in this list, so it keeps the wrap mode it came with. Names without a
      // clip state are skipped.
      if (ClipState* clip = clips->state(*name)) clip->wrapMode = WrapMode::Loop;
    }
    // The hands' clips move the arms only, over whatever the legs play.
    for (const std::string* name : {&a.reload, &a.fireStill, &a.knifeHit, &a.throwNade, &a.pistolIdle, &a.knifeIdle}) {
      if (ClipState* clip = clips->state(*name)) clip->layer = 1;
    }
  }
  if (weaponManager && fpsController) {
    if (fpsController->prone) {
      animationForHands = "Null";
    } else if (const auto held = weaponManager->SelectedWeapon) {
      animationForHands = handsIdle(*held);
    }
  }
  // Both timers start beyond their limits, so the hands are free at once: a `reloadTime` of 2
  // starts its timer at 2.1. Starting from 0 would block the first shot or reload for that long.
  timeSinceLastReload = reloadTime + 0.1f;
  timeSinceLastFire = fireTime + 0.1f;
  ThirdPersonWeaponControl1();
}

// Copies the speeds into the clip states when called, so a later change to `fireSpeed`,
// `reloadSpeed` or the weapon manager's speeds needs another call. Without a weapon manager the
// first two are still set.
void CharacterAnimation::ThirdPersonWeaponControl1() {
  ClipPlayer* clips = clipPlayer();
  if (!clips) return;
  const auto setSpeed = [&](const std::string& name, float speed) {
    if (ClipState* clip = clips->state(name)) clip->speed = speed;
  };
  setSpeed(Animations.fireStill, fireSpeed);
  setSpeed(Animations.reload, reloadSpeed);
  if (!weaponManager) return;
  setSpeed(Animations.knifeHit, weaponManager->fireKnifeSpeed);
  setSpeed(Animations.throwNade, weaponManager->throwNadeSpeed);
}

void CharacterAnimation::fade(const std::string& clip, bool legs) {
  if (ClipPlayer* clips = clipPlayer()) clips->crossFade(clip, kFade);
  // Recorded for the legs only, and even when there is no clip player. The hands' clips must not
  // overwrite it.
  if (legs) animationSyncHelper = clip;
}

// Needs a non-null `weaponManager`; `afterFrame` checks that before it calls `upperBody`.
bool CharacterAnimation::ready() const {
  const auto& slots = weaponManager->allWeapons;
  const auto busy = [&](size_t slot) {
    // A slot that is absent or empty counts as not busy. Only slots 0 and 1 are asked.
    return slots.size() > slot && slots[slot] && slots[slot]->isStabbingOrThrowingNade;
  };
  // Since each branch of `upperBody` requires this, the hands' name stays as it is while it reads
  // `ThrowNade` or `KnifeHit`.
  return !busy(0) && !busy(1) && timeSinceLastReload >= reloadTime && animationForHands != "ThrowNade" &&
         animationForHands != "KnifeHit" && timeSinceLastFire >= fireTime;
}

void CharacterAnimation::afterFrame() {
  // The timers advance before the weapon check, so a reload or shot also runs out while no weapon
  // is selected.
  timeSinceLastReload += frameTime();
  timeSinceLastFire += frameTime();
  if (!weaponManager || !weaponManager->SelectedWeapon) return;
  upperBody(*weaponManager->SelectedWeapon);
  guarded([&] { movement(); });
}

void CharacterAnimation::upperBody(const WeaponScript& weapon) {
  const bool zombie = localTeam() == team::Zombies;
  // Reload is tested first, but the fire branch requires `isReload` to be false, so the two never
  // compete. Zombies are kept out of the fire and idle branches, not out of this one.
  if (TouchInput::isHeld(Key::R) && weapon.isReload && ready()) {
    fade(Animations.reload, false);
    timeSinceLastReload = 0;
    animationForHands = "Reload";
  } else if (TouchInput::isHeld(Key::Mouse0) && !zombie && weapon.canFire && !weapon.isReload && ready()) {
    // Firing with no bullets plays the reload clip and starts the reload timer, so `ready` then
    // waits for `reloadTime` and not `fireTime`.
    if (weapon.noBullets) {
      fade(Animations.reload, false);
      timeSinceLastReload = 0;
      animationForHands = "Reload";
    } else {
      fade(Animations.fireStill, false);
      animationForHands = Animations.fireStill;
      // Holding the button repeats the clip at this interval: with a `fireTime` of 0.3, the next
      // one starts on the first frame where the added frame times reach 0.3.
      timeSinceLastFire = 0;
    }
  } else if (!zombie && !weapon.isReload && !weapon.fire && ready()) {
    // Only the name changes here; no clip is faded in.
    animationForHands = handsIdle(weapon);
  }
}

void CharacterAnimation::movement() {
  if (!fpsController) return;
  const FPScontroller& motor = *fpsController;
  // Crouch wins if the motor reports both crouch and prone.
  action = motor.crouch ? Action::Crouch : motor.prone ? Action::Prone : Action::Stand;
  const animations& a = Animations;
  const bool w = TouchInput::isHeld(Key::W), s = TouchInput::isHeld(Key::S);
  // S cancels the sideways keys, so S with A while crouching plays `crouchBack`. W is tested
  // before all of them, and A wins over D.
  const bool left = TouchInput::isHeld(Key::A) && !s, right = TouchInput::isHeld(Key::D) && !s;
  switch (action) {
    case Action::Stand:
      // Tested before the walking state, so a jump shows its pose whatever keys are held, and
      // `animationType` keeps its last value in the air.
      if (!motor.grounded) return fade(a.jumpPose, true);
      if (!motor.Walking) return fade(a.stayIdle, true);
      if (motor.Running) {
        animationType = "Running";
        // Running has a forward clip only. Without W no new clip is chosen and the legs go on with
        // the previous one.
        if (w) fade(a.runFront, true);
        return;
      }
      animationType = "Walking";
      if (w) return fade(a.walkFront, true);
      if (left) return fade(a.walkLeft, true);
      if (right) return fade(a.walkRight, true);
      if (TouchInput::isHeld(Key::R)) return fade(a.reload, true);
      if (s) fade(a.walkBack, true);
      return;
    case Action::Crouch:
      animationType = "Crouch";
      // Unlike standing, crouching does not look at `grounded`, so no jump pose appears here.
      if (!motor.Walking) return fade(a.crouchIdle, true);
      if (w) return fade(a.crouchFront, true);
      if (left) return fade(a.crouchLeft, true);
      if (right) return fade(a.crouchRight, true);
      if (s) fade(a.crouchBack, true);
      return;
    case Action::Prone:
      animationType = "Prone";
      if (!motor.Walking) fade(a.reload, true);
      return;
    default: return;
  }
}

}  // namespace kelvard
