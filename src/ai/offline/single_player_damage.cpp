/*
 * Keeps the offline health of a player or vehicle and draws its effects on the screen. DoDamage
 * lowers hp and sets off the shake and the blood, while onFrame fades the overlays, eases the
 * camera toward camRot and heals a zombie player. The hit that takes hp to zero or below runs die,
 * which leaves the remains, starts the lost ending on the game manager when the player was on foot
 * or in this vehicle, and destroys the object. The ammo display's mode and CurrentVehicle decide
 * whether the player's own health or a vehicle's is the one that counts.
 */
#include "ai/offline/single_player_damage.h"

#include "ai/offline/enemy_types.h"
#include "ai/offline/single_player_game_manager.h"
#include "core/account/authentication.h"
#include "match/connect/connect_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/character_controller.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/gui.h"
#include "player/body/ragdoll.h"
#include "player/control/fps_controller.h"
#include "player/hits/explosion.h"
#include "player/hud/ammo_display.h"
#include "vehicles/network/helicopter_behaviour.h"

namespace kelvard {
namespace {

constexpr int kShakeDegrees = 10;
constexpr float kShakeTime = 0.1f;    // seconds
constexpr float kFadeRate = 2;        // of the overlays, a second
constexpr float kCameraEase = 15;     // of the view's return after a shake
constexpr float kHitMarkSize = 26;    // pixels
// Multiplied with the capped fade, so the wash starts at 0.35 and thins from there.
constexpr float kBloodAlpha = 0.35f;  // of the plain red wash that stands in for a missing blood picture
constexpr int kZombieFullHealth = 100;

/// Whether somebody is at the controls of this vehicle.
bool isBeingDriven(const SceneObject& vehicle) {
  if (const Ref<VehicleBehaviour> car = vehicle.get<VehicleBehaviour>()) return car->IsBeingDriven;
  const Ref<HelicopterBehaviour> helicopter = vehicle.get<HelicopterBehaviour>();
  return helicopter && helicopter->IsBeingDriven;
}

// Takes off a share of what is left: with a 0.05 second frame, 2 falls to 1.8 and then to 1.62.
// The clamp keeps a long frame from pushing the value below zero.
float fadeTowardZero(float value) { return value + (0 - value) * clamp01(kFadeRate * frameTime()); }

}  // namespace

void SinglePlayerDamage::describe(Type<SinglePlayerDamage>& type) {
  type.field("hp", &SinglePlayerDamage::hp)
      .field("ragdoll", &SinglePlayerDamage::ragdoll)
      .field("bloodyScreen", &SinglePlayerDamage::bloodyScreen)
      .field("hitMarkTexture", &SinglePlayerDamage::hitMarkTexture)
      .field("regenAfterSecondsIfZombie", &SinglePlayerDamage::regenAfterSecondsIfZombie);
  type.state("fadeValueB", &SinglePlayerDamage::fadeValueB).state("fadeValueC", &SinglePlayerDamage::fadeValueC);
  type.method("DoDamage", &SinglePlayerDamage::DoDamage);
}

void SinglePlayerDamage::onWake() {
  // Without an FPScontroller at the root, camDefaultRotation stays empty, and so does camRot once
  // a shake has ended.
  if (!object().root().get<FPScontroller>()) return;
  if (const Ref<Camera> camera = object().root().inChildren<Camera>())
    camDefaultRotation = camera->object().localRotation();
}

void SinglePlayerDamage::onFirstFrame() {
  // The manager may be absent, so the users of hpText test it first.
  if (const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance) hpText = driver->hpText;
}

bool SinglePlayerDamage::riding() const {
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  return display && display->mode == AmmoDisplayMode::Vehicle;
}

void SinglePlayerDamage::DoDamage(int dmg) {
  // Taken before the subtraction, so that die runs only for the hit that crosses zero and not for
  // later hits on a body already dead.
  const bool alive = hp > 0;
  if (alive) {
    // Ends a shake still waiting from the last hit; otherwise its end would reset camRot in the
    // middle of the new one.
    stopSequences();
    if (!riding()) start(doCameraShake());
  }
  // Drawn at no more than full opacity, so the blood stays solid until the value drops below 1,
  // about a third of a second at kFadeRate, and then fades.
  fadeValueB = 2;
  hp -= dmg;
  if (alive && hp <= 0) return die();
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (settings && settings->enemyType == enemy_types::ImZombie) {
    if (const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance) {
      if (driver->healthRegenCountdown) {
        // Off and on again, so that a countdown still showing from an earlier hit is activated
        // anew.
        driver->healthRegenCountdown->setActive(false);
        driver->healthRegenCountdown->setActive(true);
      }
    }
    // Each hit that is survived starts the wait for healing over.
    lastTimeTookDmg = localSeconds();
  }
}

void SinglePlayerDamage::die() {
  if (const Ref<Authentication> authentication = Authentication::instance)
    preferences().setInt(account_keys::Deaths, ++authentication->MyAccount.TotalDeathSp);
  // The killing hit may have taken hp below zero; the health line must not show a negative number.
  hp = 0;
  if (hpText) hpText->setPlainText(" 0");
  // Hides the figure's parts, since the remains take its place.
  for (const Ref<SceneObject>& child : object().children()) child->setActive(false);
  const Ref<SceneObject> remains = ragdoll ? instantiate(ragdoll, object().position(), object().rotation()) : nullptr;
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  // This health belongs to the vehicle the player is riding, so its loss takes the player along.
  if (riding() && display && display->CurrentVehicle == &object()) {
    if (remains) watchFromAbove(*remains);
    // Read before the display's root is destroyed, while the vehicle's state is still untouched.
    const bool driven = isBeingDriven(object());
    destroy(Ref<SceneObject>(display->object().root()));
    // Started on the manager, because a sequence of this component would end with the object
    // destroyed below.
    if (driven && driver) driver->start(driver->IeEndGame(false));
  } else if (!riding() && (!display || !display->CurrentVehicle) && get<CharacterController>() && driver) {
    driver->start(driver->IeEndGame(false));
  }
  destroy(Ref<SceneObject>(object()));
}

void SinglePlayerDamage::watchFromAbove(SceneObject& remains) {
  // A ragdoll looks on through its own camera; a wreck through its death view, kept until the end panel is gone.
  if (const Ref<RagdollController> body = remains.get<RagdollController>(); body && body->cam) {
    if (!body->cam->get<AudioListener>()) body->cam->add<AudioListener>();
  } else if (const Ref<SceneObject> view = remains.find("DeathView")) {
    view->setActive(true);
    if (const Ref<WaitForDestroy> timer = view->get<WaitForDestroy>()) destroy(Ref<Component>(timer));
  }
}

TimedSequence SinglePlayerDamage::doCameraShake() {
  // The bounds are whole numbers and the upper one is left out, so pitch and yaw each fall between
  // -10 and 9 degrees, with no roll.
  camRot = fromEuler(Vec3(dice().range(-kShakeDegrees, kShakeDegrees), dice().range(-kShakeDegrees, kShakeDegrees), 0));
  co_await seconds(kShakeTime);
  // The view is not snapped back: onFrame eases it toward this rotation.
  camRot = camDefaultRotation;
}

void SinglePlayerDamage::onFrame() {
  fadeValue = fadeTowardZero(fadeValue);
  fadeValueB = fadeTowardZero(fadeValueB);
  fadeValueC = fadeTowardZero(fadeValueC);
  const Ref<Camera> camera = Camera::main();
  if (camera && camRot) {
    SceneObject& view = camera->object();
    // At 0.02 seconds a frame this covers 30 percent of the remaining angle, which makes both the
    // jolt and the return smooth.
    view.setLocalRotation(slerp(view.localRotation(), *camRot, clamp01(kCameraEase * frameTime())));
  }
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // Zero means no hit has been noted yet. With the default of 5 seconds, health jumps to full at
  // once when the wait is over instead of climbing.
  if (settings && settings->enemyType == enemy_types::ImZombie && lastTimeTookDmg != 0 &&
      localSeconds() - lastTimeTookDmg > regenAfterSecondsIfZombie)
    hp = kZombieFullHealth;
}

void SinglePlayerDamage::onGui() {
  const Rect screen = Gui::screen();
  Gui blood{.depth = 10, .color = Color{1, 1, 1, std::min(fadeValueB, 1.0f)}};
  if (bloodyScreen) {
    blood.drawTexture(screen, bloodyScreen);
  } else {
    blood.color = Color{0.55f, 0, 0, std::min(fadeValueB, 1.0f) * kBloodAlpha};
    blood.fill(screen);
  }
  const Rect mark{screen.width / 2 - kHitMarkSize / 2, screen.height / 2 - kHitMarkSize / 2, kHitMarkSize,
                  kHitMarkSize};
  Gui hit{.depth = 10, .color = Color{1, 1, 1, std::min(fadeValueC, 1.0f)}};
  if (hitMarkTexture) {
    // Without a picture, two bars 2 pixels thick form a cross; the threshold hides it once the
    // fade is nearly done, as the value only approaches zero.
    hit.drawTexture(mark, hitMarkTexture);
  } else if (fadeValueC > 0.01f) {
    hit.fill({mark.x, mark.y + mark.height / 2 - 1, mark.width, 2});
    hit.fill({mark.x + mark.width / 2 - 1, mark.y, 2, mark.height});
  }
  if (!hpText) return;
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  // Several of these components can share one health line, so only the one the player depends on
  // writes it: the walking body, or the vehicle being ridden.
  if (!riding() && get<CharacterController>()) {
    hpText->setPlainText(": " + std::to_string(hp));
  } else if (riding() && display && display->CurrentVehicle == &object()) {
    const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
    if (!driver || !driver->gameOver) hpText->setPlainText(": " + std::to_string(hp));
  }
}

}  // namespace kelvard
