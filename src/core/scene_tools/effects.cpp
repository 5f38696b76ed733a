/*
 * Runs small props and screen readouts that work apart from one another. The describe functions
 * register members and methods by name, and the scene's hooks then drive the objects. What one
 * hook works out, another uses through a member: onFrame or the trigger hooks set `fps`,
 * `slowMotion` and `inside`, and onGui draws from them. Slow motion and the doorway also change
 * things beyond their own object, namely the time scale, the pitch of sounds and the fog.
 */
#include "core/scene_tools/effects.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/environment.h"
#include "platform/scene/clock.h"
#include "platform/scene/objects.h"
#include "player/hud/help_window.h"

namespace kelvard {

void sc_explosion::describe(Type<sc_explosion>& type) {
  type.field("radius", &sc_explosion::radius)
      .field("exp_power", &sc_explosion::exp_power)
      .field("destroy_timer", &sc_explosion::destroy_timer)
      .field("power", &sc_explosion::power);
  // `callLater` in onFirstFrame names the method by this string, so the two must change together.
  type.method("Explosion", &sc_explosion::Explosion);
}

void sc_explosion::Explosion() {
  const Vec3 middle = object().position();
  // A collider counts as soon as it touches the sphere, so the middle of its object may lie
  // outside `radius`.
  for (const Ref<Collider>& hit : physics().overlapSphere(middle, radius)) {
    const float reach = glm::distance(middle, hit->closestPointOnBounds(middle));
    // The force falls evenly from `exp_power` at the middle to nothing at `radius`. With the
    // defaults, bounds 4 m away give (1 - 0.4) * 2000 = 1200. The cap at 1 keeps the force from
    // turning negative, which would pull bodies inwards.
    const float force = (1 - std::min(reach / radius, 1.0f)) * exp_power;
    if (const Ref<RigidBody> body = hit->get<RigidBody>()) body->addExplosionForce(force, middle, radius, 1);
    // A collider may sit on a child of the object that carries the body, so the parent is tried as
    // well. Only one level up is searched.
    if (const Ref<SceneObject> parent = hit->object().parent()) {
      if (const Ref<RigidBody> body = parent->get<RigidBody>()) body->addExplosionForce(force, middle, radius, 1);
    }
  }
  destroy(Ref<SceneObject>(object()));
}

void MagazineScript::describe(Type<MagazineScript>& type) {
  type.field("despawnTimer", &MagazineScript::despawnTimer)
      .field("ejectForce", &MagazineScript::ejectForce)
      .field("impactSound", &MagazineScript::impactSound);
}

void MagazineScript::onWake() {
  // The force acts along the magazine's own y axis, so the way it is turned when it wakes decides
  // where it flies.
  if (const Ref<RigidBody> body = get<RigidBody>()) body->addRelativeForce({0, ejectForce, 0});
}

void MagazineScript::onFirstFrame() { destroy(Ref<SceneObject>(object()), despawnTimer); }

void MagazineScript::onCollisionEnter(const Collision&) {
  if (const Ref<AudioSource> source = get<AudioSource>(); source && impactSound) source->playOneShot(impactSound);
}

void FramesPerSecond::describe(Type<FramesPerSecond>& type) {
  type.field("updateInterval", &FramesPerSecond::updateInterval).field("guiStyle", &FramesPerSecond::guiStyle);
  type.state("fps", &FramesPerSecond::fps);
}

void FramesPerSecond::onFrame() {
  const float delta = frameTime();
  timeleft -= delta;
  // Multiplying by the time scale cancels slow motion: at scale 0.5, a delta of 1/120 s still adds
  // 60. A frame with no length would divide by zero, so it adds nothing, yet it is counted below.
  if (delta > 0) accum += timeScale() / delta;
  ++frames;
  if (timeleft > 0) return;
  // This is the mean of the single frames' rates. Frames of 10 ms and 30 ms add 100 and 33.33, and
  // the text reads 66.67.
  fps = fmt::format("{:.2f}", frames > 0 ? accum / static_cast<float>(frames) : 0.0f);
  timeleft = updateInterval;
  accum = 0;
  frames = 0;
}

void FramesPerSecond::onGui() {
  const Gui gui{.style = guiStyle};
  gui.label({Gui::screen().width - 120, 65, 120, 80}, fps);
}

void SlowMotionEffect::describe(Type<SlowMotionEffect>& type) {
  type.field("slowTimeTo", &SlowMotionEffect::slowTimeTo).field("guiSkin", &SlowMotionEffect::guiSkin);
  type.state("slowMotion", &SlowMotionEffect::slowMotion);
}

void SlowMotionEffect::onFrame() {
  // While the game stands still Q is ignored, since setting the pace here would undo the pause.
  // `slowTimeTo` must therefore be at least 0.01, or Q could not bring normal speed back.
  if (timeScale() < 0.01f || !TouchInput::wasReleased(Key::Q)) return;
  slowMotion = !slowMotion;
  const float pace = slowMotion ? slowTimeTo : 1;
  // Only sources that exist at the press are changed; one created later keeps its own pitch until
  // Q is pressed again.
  for (const Ref<AudioSource>& source : findAll<AudioSource>()) source->pitch = pace;
  setTimeScale(pace);
}

void SlowMotionEffect::onGui() {
  const Gui gui{.color = {1, 1, 1, 0.8f}, .style = guiSkin};
  gui.box({Gui::screen().width - 205, 60, 200, 30}, fmt::format("Slow Mo: {}", slowMotion ? "True" : "False"));
}

void GunController::describe(Type<GunController>& type) {
  type.field("delay", &GunController::delay)
      .field("effectsDisplayTime", &GunController::effectsDisplayTime)
      .field("mAudio", &GunController::mAudio)
      .field("shoot", &GunController::shoot)
      .field("FireParticle", &GunController::FireParticle)
      .field("fireLight", &GunController::fireLight);
}

void GunController::onFrame() {
  // The time runs on while the trigger is up, so the first press after a rest fires at once.
  fireTime_ += frameTime();
  if (TouchInput::isHeld(Key::Mouse0) && fireTime_ > delay) {
    fireTime_ = 0;
    if (mAudio && shoot) mAudio->playOneShot(shoot);
    if (FireParticle) FireParticle->setActive(true);
    if (fireLight) fireLight->setEnabled(true);
  }
  // `effectsDisplayTime` is a fraction of `delay`: 0.2 of 0.1 s puts the flash out 0.02 s after
  // the shot. A shot has just set the time to 0, so its effects last beyond this frame as long as
  // the product is above 0.
  if (fireTime_ >= delay * effectsDisplayTime) {
    if (FireParticle) FireParticle->setActive(false);
    if (fireLight) fireLight->setEnabled(false);
  }
}

void TriggerActivate::describe(Type<TriggerActivate>& type) {
  type.field("teleportPoint", &TriggerActivate::teleportPoint)
      .field("weaps", &TriggerActivate::weaps)
      .field("mm", &TriggerActivate::mm)
      .field("guiStyle", &TriggerActivate::guiStyle);
  type.state("inside", &TriggerActivate::inside).state("player", &TriggerActivate::player);
}

void TriggerActivate::onTriggerEnter(Collider& other) {
  if (other.object().tag() != "Player") return;
  inside = true;
  player = other.object();
}

void TriggerActivate::onTriggerExit(Collider& other) {
  if (other.object().tag() != "Player") return;
  inside = false;
  player = nullptr;
}

void TriggerActivate::onFrame() {
  if (!inside || !TouchInput::wasPressed(Key::F)) return;
  if (player && teleportPoint) player->setPose(teleportPoint->position(), teleportPoint->rotation());
  // Clearing this ends the prompt and stops a second F from running the steps again. The steps
  // from here on happen even when there was nobody to move or nowhere to go.
  inside = false;
  if (weaps) weaps->setActive(true);
  if (mm) mm->finishedGame = true;
  atmosphere().fog.enabled = false;
  destroy(Ref<SceneObject>(object()));
}

void TriggerActivate::onGui() {
  if (!inside) return;
  static constexpr std::string_view kHint = "Press ´F´ for MORE GUNS!        ";
  const Gui gui{.depth = -10, .color = {1, 1, 1, 0.9f}, .style = guiStyle};
  // The width allows 9 units for each byte of the hint, so its trailing spaces widen the box too.
  const float width = 9.0f * static_cast<float>(kHint.size());
  const Rect screen = Gui::screen();
  // Rounding down keeps the box on whole coordinates when the screen's size is odd.
  gui.box({std::floor(screen.width / 2 - width / 2), std::floor(screen.height / 2 - 25), width, 50}, kHint);
}

void CoinsContainer::describe(Type<CoinsContainer>& type) {
  type.field("waypoints", &CoinsContainer::waypoints).field("nameTemplate", &CoinsContainer::nameTemplate);
}

}  // namespace kelvard
