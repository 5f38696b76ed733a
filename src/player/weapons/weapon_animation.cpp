#include "player/weapons/weapon_animation.h"

#include "platform/physics/rigid_body.h"
#include "platform/scene/type.h"
#include "platform/ui/gui.h"
#include "player/control/fps_controller.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr float kShellSideways = 50;  // pushes of a first-person shell
constexpr float kShellUpwards = 100;
constexpr float kFullTurn = 6.2831855f;

void ejectShell(const Template& shell, const Ref<SceneObject>& port, const SceneObject& model) {
  if (!shell || !port) return;
  const auto copy = instantiate(shell, port->position(), port->rotation());
  if (const auto body = copy->get<RigidBody>())
    body->addForce(model.right() * kShellSideways + model.up() * kShellUpwards);
}

void rewindAndPlay(ClipPlayer& clips, const std::string& name, float speed) {
  ClipState* clip = clips.state(name);
  if (!clip) return;
  clips.rewind(name);
  clip->speed = speed;
  clip->time = 0;
  clips.play(name);
}

SceneObject* grandparent(SceneObject& model) {
  const auto parent = model.parent();
  return parent && parent->parent() ? parent->parent().get() : nullptr;
}

}  // namespace

void WeaponAnimation::describe(Type<WeaponAnimation>& type) {
  type.field("Idle", &WeaponAnimation::Idle)
      .field("Reload", &WeaponAnimation::Reload)
      .field("Shoot", &WeaponAnimation::Shoot)
      .field("TakeIn", &WeaponAnimation::TakeIn)
      .field("TakeOut", &WeaponAnimation::TakeOut)
      .field("FireAnimationSpeed", &WeaponAnimation::FireAnimationSpeed)
      .field("TakeInOutSpeed", &WeaponAnimation::TakeInOutSpeed)
      .field("run", &WeaponAnimation::run)
      .field("canEject", &WeaponAnimation::canEject)
      .field("ejectionPort", &WeaponAnimation::ejectionPort)
      .field("shellTemplate", &WeaponAnimation::shellTemplate)
      .field("runPos", &WeaponAnimation::runPos)
      .field("runRot", &WeaponAnimation::runRot);
}

ClipPlayer& WeaponAnimation::clips() const { return *get<ClipPlayer>(); }

void WeaponAnimation::onWake() {
  clips().wrapMode = WrapMode::Once;
  clips().play(Idle);
}

void WeaponAnimation::onFirstFrame() {
  idlepos = object().localPosition();
  idleRot = object().localRotation();
  idleScale = object().localScale();
  if (SceneObject* holder = grandparent(object())) idlePos2 = holder->localPosition();
}

void WeaponAnimation::Fire() {
  rewindAndPlay(clips(), Shoot, FireAnimationSpeed);
  if (canEject) ejectShell(shellTemplate, ejectionPort, object());
}

void WeaponAnimation::Reloading(float reloadTime) {
  ClipState* clip = clips().state(Reload);
  if (!clip || reloadTime <= 0) return;
  clips().stop(Reload);
  clip->speed = clip->length() / reloadTime;
  clips().rewind(Reload);
  clips().play(Reload);
}

void WeaponAnimation::takeIn() { rewindAndPlay(clips(), TakeIn, TakeInOutSpeed); }

void WeaponAnimation::takeOut() { rewindAndPlay(clips(), TakeOut, TakeInOutSpeed); }

float WeaponAnimation::fireLength() {
  const ClipState* clip = clips().state(Shoot);
  return clip && FireAnimationSpeed > 0 ? clip->length() / FireAnimationSpeed : 0;
}

void WeaponAnimation::Run() {
  if (!clips().state(run)) return;
  if (SceneObject* holder = grandparent(object())) {
    holder->setLocalPosition(runPos);
    holder->setLocalRotation(runRot);
  }
  clips().play(run);
}

void WeaponAnimation::PlayIdle() {
  clips().play(Idle);
  SetIdlePos();
}

void WeaponAnimation::SetIdlePos() {
  object().setLocalPosition(idlepos);
  object().setLocalRotation(idleRot);
  object().setLocalScale(idleScale);
  if (SceneObject* holder = grandparent(object())) {
    holder->setLocalPosition(idlePos2);
    holder->setLocalRotation({});
  }
}

void SniperAnimation::describe(Type<SniperAnimation>& type) {
  type.field("Idle", &SniperAnimation::Idle)
      .field("ReloadBegin", &SniperAnimation::ReloadBegin)
      .field("ReloadMiddle", &SniperAnimation::ReloadMiddle)
      .field("ReloadEnd", &SniperAnimation::ReloadEnd)
      .field("Shoot", &SniperAnimation::Shoot)
      .field("TakeIn", &SniperAnimation::TakeIn)
      .field("TakeOut", &SniperAnimation::TakeOut)
      .field("FireAnimationSpeed", &SniperAnimation::FireAnimationSpeed)
      .field("TakeInOutSpeed", &SniperAnimation::TakeInOutSpeed)
      .field("ReloadMiddleRepeat", &SniperAnimation::ReloadMiddleRepeat)
      .field("canEject", &SniperAnimation::canEject)
      .field("ejectionPort", &SniperAnimation::ejectionPort)
      .field("shellTemplate", &SniperAnimation::shellTemplate)
      .field("run", &SniperAnimation::run)
      .field("runPos", &SniperAnimation::runPos)
      .field("runRot", &SniperAnimation::runRot)
      .field("idlePos2", &SniperAnimation::idlePos2);
}

ClipPlayer& SniperAnimation::clips() const { return *get<ClipPlayer>(); }

void SniperAnimation::onWake() {
  clips().play(Idle);
  for (const std::string* name : {&Idle, &ReloadBegin, &ReloadMiddle, &ReloadEnd, &Shoot, &TakeIn, &TakeOut}) {
    if (ClipState* clip = clips().state(*name)) clip->wrapMode = WrapMode::Once;
  }
}

void SniperAnimation::onFirstFrame() {
  idlepos = object().localPosition();
  idleRot = object().localRotation();
  idleScale = object().localScale();
}

void SniperAnimation::Fire() {
  rewindAndPlay(clips(), Shoot, FireAnimationSpeed);
  if (canEject) ejectShell(shellTemplate, ejectionPort, object());
}

void SniperAnimation::Reloading(float reloadTime) {
  ClipState* begin = clips().state(ReloadBegin);
  ClipState* middle = clips().state(ReloadMiddle);
  ClipState* end = clips().state(ReloadEnd);
  if (!begin || !end || reloadTime <= 0) return;
  const float middleLength = middle ? middle->length() : 0;
  // The middle part counts in the pace but is not played.
  const float speed = (begin->length() + middleLength * ReloadMiddleRepeat + end->length()) / reloadTime * 0.5f;
  if (ClipState* queued = clips().crossFadeQueued(ReloadBegin)) queued->speed = speed;
  if (ClipState* queued = clips().crossFadeQueued(ReloadEnd)) queued->speed = speed;
}

void SniperAnimation::takeIn() { rewindAndPlay(clips(), TakeIn, TakeInOutSpeed); }

void SniperAnimation::takeOut() { rewindAndPlay(clips(), TakeOut, TakeInOutSpeed); }

void SniperAnimation::Run() {
  if (!clips().state(run)) return;
  if (SceneObject* holder = grandparent(object())) {
    holder->setLocalPosition(runPos);
    holder->setLocalRotation(runRot);
  }
  clips().play(run);
}

void SniperAnimation::PlayIdle() {
  clips().play(Idle);
  SetIdlePos();
}

void SniperAnimation::SetIdlePos() {
  object().setLocalPosition(idlepos);
  object().setLocalRotation(idleRot);
  object().setLocalScale(idleScale);
  if (SceneObject* holder = grandparent(object())) {
    holder->setLocalPosition(idlePos2);
    holder->setLocalRotation({});
  }
}

void SniperScope::describe(Type<SniperScope>& type) {
  type.field("scopeTexture", &SniperScope::scopeTexture)
      .field("objectsToDeactivate", &SniperScope::objectsToDeactivate);
}

void SniperScope::onWake() { weapScript = get<WeaponScript>(); }

void SniperScope::onGui() {
  const bool aimed = weapScript && weapScript->aimed;
  if (aimed) {
    const Rect screen = Gui::screen();
    const float width = screen.height * 1.8f;
    const float left = static_cast<float>(static_cast<int>(screen.width) / 2) - width * 0.5f;
    Gui{}.drawTexture({left, 0, width, screen.height}, scopeTexture);
  }
  for (const auto& shown : objectsToDeactivate) {
    if (shown) shown->setActive(!aimed);
  }
}

void BobBase::describe(Type<BobBase>& type) {
  type.field("walkBobbingSpeed", &BobBase::walkBobbingSpeed)
      .field("runBobbingSpeed", &BobBase::runBobbingSpeed)
      .field("idleBobbingSpeed", &BobBase::idleBobbingSpeed)
      .field("bobbingAmount", &BobBase::bobbingAmount)
      .field("smooth", &BobBase::smooth)
      .state("BobbingAmount", &BobBase::BobbingAmount);
}

void CameraBob::describe(Type<CameraBob>& type) { type.base<BobBase>(); }

void WalkSway::describe(Type<WalkSway>& type) { type.base<BobBase>(); }

void BobBase::onWake() {
  midpoint = object().localPosition();
  player = object().root();
  motor = player->get<FPScontroller>();
}

void BobBase::bob(bool weapon) {
  if (!motor) return;
  if (!weapon && motor->prone) return;
  const float pace = timeScale() != 1 ? frameTime() / 0.02f : 1.0f;
  const float walk = walkBobbingSpeed * pace, running = runBobbingSpeed * pace, idle = idleBobbingSpeed * pace;

  Vec3 target = midpoint;
  if (std::sin(2 * timer) != 0) {
    target = motor->grounded ? Vec3(midpoint.x + std::sin(timer) * BobbingAmount,
                                    midpoint.y + std::sin(2 * timer) * BobbingAmount, 0)
                             : Vec3();
  }
  timer += bobbingSpeed;
  if (timer > kFullTurn) timer -= kFullTurn;

  if (weapon && motor->prone) {
    bobbingSpeed = idle;
    BobbingAmount = bobbingAmount * 0.3f;
  } else if (motor->Running) {
    bobbingSpeed = running;
    BobbingAmount = bobbingAmount;
    if (weapon) return;
  } else if (motor->Walking) {
    bobbingSpeed = walk;
    BobbingAmount = bobbingAmount;
  } else {
    bobbingSpeed = idle;
    BobbingAmount = bobbingAmount * 0.3f;
  }
  const float k = clamp01(frameTime() * smooth);
  object().setLocalPosition(lerp(object().localPosition(), target, k));
}

}  // namespace kelvard
