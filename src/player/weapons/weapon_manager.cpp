/*
 * Builds the player's weapons from the loadout, keeps them in allWeapons and switches between
 * them. The index is the authority on which one is held: onFrame copies it into SelectedWeapon,
 * and the switching methods change it at once while SwitchWeapons catches up on screen. Start-up
 * runs from onWake through buildWeapons to waitFin, which takes the first weapon and sets
 * Initialized; until then onFrame does nothing. ReInit later fits the same list to a changed
 * loadout without rebuilding what is still in it.
 */
#include "player/weapons/weapon_manager.h"
#include "match/director/mode_rules.h"

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/scene/type.h"
#include "player/control/character_animation.h"
#include "player/control/fps_input.h"
#include "player/hud/ammo_display.h"
#include "player/loadout/weapon.h"
#include "player/match_context.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr std::string_view kKnife = "Knife";
constexpr std::string_view kSpade = "ToolSpade";
// Slots 0 and 1 belong to the knife and the grenade, so guns are numbered from 2.
constexpr int kFirstGun = 2;
constexpr int kGrenadeSlot = 1;

/// In a room the knife and the grenade are held where the body's hands are.
void poseInRoom(SceneObject& weapon) {
  if (weapon.name() == "Knife(Clone)") {
    weapon.setLocalRotation({});
    weapon.setLocalPosition({0.3000002f, -0.2519999f, -0.3500013f});
  } else if (weapon.name() == "Grenade(Clone)") {
    weapon.setLocalRotation({});
    weapon.setLocalPosition({0.2210001f, -0.2989998f, 0.5400003f});
  }
}

bool zombieWithoutWeapons() {
  const std::string mode = matchMode();
  return playsOnline() && localTeam() == team::Zombies && mode != modes::YouVsZombie && mode != modes::YouVsSoldier;
}

}  // namespace

void WeaponManager::describe(Type<WeaponManager>& type) {
  type.field("throwNadeSpeed", &WeaponManager::throwNadeSpeed)
      .field("fireKnifeSpeed", &WeaponManager::fireKnifeSpeed)
      .field("showKnifeTime", &WeaponManager::showKnifeTime)
      .field("showNadeTime", &WeaponManager::showNadeTime)
      .field("SwitchTime", &WeaponManager::SwitchTime)
      .field("takeInAudio", &WeaponManager::takeInAudio)
      .state("SelectedWeapon", &WeaponManager::SelectedWeapon)
      .state("index", &WeaponManager::index)
      .state("allWeapons", &WeaponManager::allWeapons)
      .state("canSwitch", &WeaponManager::canSwitch)
      .state("Initialized", &WeaponManager::Initialized);
  type.method("TouchSwitchWeapon", &WeaponManager::TouchSwitchWeapon)
      .method("HideAllWeapons", &WeaponManager::HideAllWeapons)
      .method("ReInit", &WeaponManager::ReInit)
      .method("DisableWeapons", &WeaponManager::DisableWeapons);
}

void WeaponManager::onWake() {
  if (onRemoteCopy(object())) return;
  i = this;
  // Such a zombie gets no list from the loadout and no waitFin, so Initialized is not set here and
  // the switching keys stay off.
  if (zombieWithoutWeapons()) {
    DisableWeapons();
    logInfo("YOU VS");
    return;
  }
  buildWeapons();
  start(waitFin());
}

void WeaponManager::onFirstFrame() { motor = object().root().inChildren<FPSinput>(Inactive::Include); }

// The copy is made inactive so that its manager is set before it is first switched on. The offset
// is added in world axes, without this object's rotation. The result is null when the template has
// no WeaponScript.
Ref<WeaponScript> WeaponManager::addWeapon(const Template& weapon, Vec3 offsetFromCamera) {
  const auto copy = instantiate(weapon, {.position = object().position() + offsetFromCamera,
                                         .rotation = Quat(),
                                         .parent = object(),
                                         .beforeWake = [](SceneObject& made) { made.setActive(false); }});
  const auto script = copy->get<WeaponScript>();
  if (script) script->weaponManager = this;
  return script;
}

void WeaponManager::buildWeapons() {
  allWeapons.clear();
  for (const auto& child : object().children()) destroy(child);
  for (const Weapon* entry : loadout()) {
    const auto script = addWeapon(entry->Template, entry->OffsetFromCamera);
    // Slots follow the order of the loadout, and a skipped entry moves the later ones down. The
    // knife and grenade therefore have to come first and carry scripts.
    if (!script) continue;
    if (inRoomMatch()) poseInRoom(script->object());
    allWeapons.push_back(script);
  }
  for (const auto& weapon : allWeapons) weapon->object().setActive(true);
  availableWeapons = object().allInChildren<WeaponScript>(Inactive::Include);
}

// True while no weapon is active. An empty list also gives true, so waitFin goes on waiting and
// does not reach its lookup by index.
bool WeaponManager::test() const {
  return std::none_of(allWeapons.begin(), allWeapons.end(),
                      [](const Ref<WeaponScript>& weapon) { return weapon && weapon->object().isActive(); });
}

TimedSequence WeaponManager::waitFin() {
  while (test()) co_await endOfFrame();
  // Moves a starting index of 0 to slot 2, past the knife and grenade. A zombie keeps the index as
  // it is.
  if (!playsAsZombie() && !Initialized) index += kFirstGun;
  const auto first = allWeapons.at(index);
  TakeFirstWeapon(first->object());
  startingGrenades();
  Initialized = true;
}

void WeaponManager::startingGrenades() {
  if (allWeapons.size() <= kGrenadeSlot) return;
  int& grenades = allWeapons[kGrenadeSlot]->grenadeLauncher.ammoCount;
  // Matches of this mode, and the offline ones below for anyone but a zombie, begin with no
  // grenades.
  if (inRoomMatch() && matchMode() == modes::WaveZombies) grenades = 0;
  if (!inRoomMatch() && inOfflineMatch() && !playsAsZombie()) grenades = 0;
}

void WeaponManager::TakeFirstWeapon(const Ref<SceneObject>& nextWeapon) {
  if (const auto source = get<AudioSource>()) source->playOneShot(takeInAudio);
  nextWeapon->setActive(true);
  nextWeapon->send("selectWeapon");
  canSwitch = true;
  const auto script = nextWeapon->get<WeaponScript>();
  if (inOfflineMatch() || !script) return;
  if (const auto body = object().root().inChildren<CharacterAnimation>(Inactive::Include)) {
    body->activeWeapon = script->weaponName;
  }
}

// The old weapon is told to go away, then has SwitchTime seconds to do so before it is hidden and
// the new one appears. canSwitch is false for just that time. The caller sets the index without
// waiting for any of this.
TimedSequence WeaponManager::SwitchWeapons(Ref<SceneObject> currentWeapon, Ref<SceneObject> nextWeapon) {
  canSwitch = false;
  if (currentWeapon && currentWeapon->isActive()) currentWeapon->send("deselectWeapon");
  co_await seconds(SwitchTime);
  if (const auto source = get<AudioSource>()) source->playOneShot(takeInAudio);
  if (currentWeapon) currentWeapon->setActive(false);
  nextWeapon->setActive(true);
  nextWeapon->send("selectWeapon");
  canSwitch = true;
  if (inOfflineMatch() || allWeapons.empty() || !allWeapons[0] || !allWeapons[0]->characterAnimation) co_return;
  if (const auto script = nextWeapon->get<WeaponScript>()) {
    // The body is reached through slot 0, whichever weapon is being taken.
    allWeapons[0]->characterAnimation->activeWeapon = script->weaponName;
  }
}

bool WeaponManager::drives() const { return AmmoDisplay::instance && AmmoDisplay::instance->CurrentVehicle; }

void WeaponManager::onFrame() {
  if (timeScale() < 0.01f || !Initialized) return;
  if (playsOnline() && AmmoDisplay::instance && AmmoDisplay::instance->mode == AmmoDisplayMode::Vehicle) return;
  // Refreshed each frame, so a change of index is enough to change the selected weapon.
  if (index >= 0 && index < static_cast<int>(allWeapons.size())) SelectedWeapon = allWeapons[index];
  if (loadout().size() < 2) return;
  switchKeys();
}

// In a vehicle just the colour and the index change and no weapon is shown. The held weapon has to
// be looked up before the index moves, or the switch would start from the new one.
void WeaponManager::stepTo(int slot) {
  if (!drives()) {
    if (motor) motor->timeWDown = 0;
    if (const auto held = allWeapons.at(index)) start(SwitchWeapons(held->object(), allWeapons.at(slot)->object()));
  }
  if (AmmoDisplay::instance) AmmoDisplay::instance->SetGunColor(slot - kFirstGun);
  index = slot;
}

// Cycles through the guns and passes over slots 0 and 1. With five slots, going forward from 4
// leads to 2, and going back from 2 leads to 4. An empty slot ahead sends the player to the first
// gun, while an empty one behind leaves the gun as it is.
void WeaponManager::switchKeys() {
  const float wheel = TouchInput::axis(Axis::MouseScrollWheel);
  const int last = static_cast<int>(allWeapons.size()) - 1;
  if (wheel > 0 || TouchInput::wasPressed(Key::M) || TouchInput::wasPressed(Key::Digit2)) {
    const int next = index + 1;
    stepTo(next <= last && allWeapons[next] ? next : kFirstGun);
  }
  if (wheel < 0 || TouchInput::wasPressed(Key::N) || TouchInput::wasPressed(Key::Digit1)) {
    const int previous = index - 1;
    if (previous > 1) {
      if (allWeapons.at(previous)) stepTo(previous);
    } else {
      stepTo(last);
    }
  }
}

// Takes a slot, not a gun number: slot 3 is colour 1. Unlike the keys it also accepts slots 0 and
// 1. A slot that is out of range or empty is ignored.
void WeaponManager::TouchSwitchWeapon(int id) {
  if (id < 0 || id >= static_cast<int>(allWeapons.size()) || !allWeapons[id]) return;
  if (!drives() && isRunning()) {
    if (const auto held = allWeapons.at(index)) start(SwitchWeapons(held->object(), allWeapons[id]->object()));
  }
  if (AmmoDisplay::instance) AmmoDisplay::instance->SetGunColor(id - kFirstGun);
  if (motor) motor->timeWDown = 0;
  index = id;
}

void WeaponManager::HideAllWeapons() {
  for (const auto& weapon : allWeapons) {
    if (weapon) weapon->object().setActive(false);
  }
}

// Puts the first child in hand and leaves allWeapons alone. With no children, or no script on the
// first one, nothing is selected.
void WeaponManager::DisableWeapons() {
  logInfo("WeaponManager() Zombies Called");
  if (object().childCount() == 0) return;
  SelectedWeapon = object().child(0).get<WeaponScript>();
  // The body's own weapon, such as a zombie's claws, is the one in hand.
  if (!SelectedWeapon) return;
  SelectedWeapon->object().setActive(true);
  SelectedWeapon->selectWeapon();
}

// Keeps the listed weapons in their slots and appends the new ones. From Knife, Grenade, A and B,
// a loadout of Knife, Grenade, A and C drops B, puts C in slot 3 and takes C in hand.
void WeaponManager::ReInit() {
  if (inRoomMatch() && !localBody()) return;
  if (allWeapons.size() <= kGrenadeSlot) return;
  // Read before anything is destroyed and written back at the end, so the count survives even if
  // the grenade is replaced.
  const int grenades = allWeapons[kGrenadeSlot]->grenadeLauncher.ammoCount;
  if (playsOnline() && localTeam() == team::Zombies) {
    if (object().childCount() > 0) SelectedWeapon = object().child(0).get<WeaponScript>();
    return;
  }
  const auto entries = loadout();
  const auto listed = [&](const std::string& name) {
    return name == kSpade ||
           std::any_of(entries.begin(), entries.end(), [&](const Weapon* entry) { return entry->Name == name; });
  };
  for (const auto& weapon : allWeapons) {
    weapon->isStabbingOrThrowingNade = false;
    // Destroyed at once, because the erase below finds the removed weapons by their references
    // having become null.
    if (!listed(weapon->weaponName)) destroyNow(weapon->object());
  }
  std::erase_if(allWeapons, [](const Ref<WeaponScript>& weapon) { return !weapon; });
  for (const Weapon* entry : entries) {
    const bool held = std::any_of(allWeapons.begin(), allWeapons.end(),
                                  [&](const Ref<WeaponScript>& weapon) { return weapon->weaponName == entry->Name; });
    // The knife is not added here; it stays only if it was already in the list.
    if (held || entry->Name == kKnife) continue;
    if (const auto script = addWeapon(entry->Template, entry->OffsetFromCamera)) allWeapons.push_back(script);
  }
  for (const auto& child : object().children()) child->setActive(true);
  availableWeapons = object().allInChildren<WeaponScript>(Inactive::Include);
  // With every child off, TakeFirstWeapon leaves exactly one weapon showing.
  for (const auto& child : object().children()) child->setActive(false);
  for (const auto& weapon : allWeapons) weapon->weaponManager = this;
  // The last slot is where a newly added gun lands, so that is the one taken.
  index = static_cast<int>(allWeapons.size()) - 1;
  // The gun that was held may be gone: the interface, the body's clips and the stream follow the one taken now.
  SelectedWeapon = allWeapons.at(index);
  TakeFirstWeapon(allWeapons.at(index)->object());
  Initialized = true;
  if (AmmoDisplay::instance) AmmoDisplay::instance->SetGuns();
  allWeapons.at(kGrenadeSlot)->grenadeLauncher.ammoCount = grenades;
}

}  // namespace kelvard
