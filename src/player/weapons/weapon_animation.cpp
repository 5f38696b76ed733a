/*
 * Plays the clips of first-person weapon models at speeds fitted to the weapon's timings, draws
 * the sniper scope and sways the camera and weapon holders. The model's idle pose is noted on the
 * first frame, and SetIdlePos writes it back after running, so it must not be called before then.
 * Run moves the model's grandparent, while the bob moves its own object a little each physics step
 * and leaves the weapon alone during a run so that the two do not compete.
 */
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

// Rewinding first makes a shot fired during the previous shot's clip start from the beginning. A
// name without a clip is ignored.
void rewindAndPlay(ClipPlayer& clips, const std::string& name, float speed) {
  ClipState* clip = clips.state(name);
  if (!clip) return;
  clips.rewind(name);
  clip->speed = speed;
  clip->time = 0;
  clips.play(name);
}

// Gives null when the model has fewer than two levels above it, and the callers then leave the
// holder alone.
SceneObject* grandparent(SceneObject& model) {
  const auto parent = model.parent();
  return parent && parent->parent() ? parent->parent().get() : nullptr;
}

}  // namespace

void WeaponClips::describe(Type<WeaponClips>& type) {
  type.field("Idle", &WeaponClips::Idle)
      .field("Shoot", &WeaponClips::Shoot)
      .field("TakeIn", &WeaponClips::TakeIn)
      .field("TakeOut", &WeaponClips::TakeOut)
      .field("FireAnimationSpeed", &WeaponClips::FireAnimationSpeed)
      .field("TakeInOutSpeed", &WeaponClips::TakeInOutSpeed)
      .field("run", &WeaponClips::run)
      .field("canEject", &WeaponClips::canEject)
      .field("ejectionPort", &WeaponClips::ejectionPort)
      .field("shellTemplate", &WeaponClips::shellTemplate)
      .field("runPos", &WeaponClips::runPos)
      .field("runRot", &WeaponClips::runRot)
      .field("idlePos2", &WeaponClips::idlePos2);
}

ClipPlayer& WeaponClips::clips() const { return *get<ClipPlayer>(); }

void WeaponClips::noteIdlePose() {
  idlepos = object().localPosition();
  idleRot = object().localRotation();
  idleScale = object().localScale();
}

void WeaponClips::Fire() {
  rewindAndPlay(clips(), Shoot, FireAnimationSpeed);
  if (canEject) ejectShell(shellTemplate, ejectionPort, object());
}

void WeaponClips::takeIn() { rewindAndPlay(clips(), TakeIn, TakeInOutSpeed); }

void WeaponClips::takeOut() { rewindAndPlay(clips(), TakeOut, TakeInOutSpeed); }

// A clip of 1.2 seconds at speed 2 gives 0.6. The speed test also keeps zero out of the division.
// WeaponScript::quickReturn waits this long before it brings the held gun back.
float WeaponClips::fireLength() {
  const ClipState* clip = clips().state(Shoot);
  return clip && FireAnimationSpeed > 0 ? clip->length() / FireAnimationSpeed : 0;
}

void WeaponClips::Run() {
  // Tested before the holder is moved, so a model without a running clip does not take the running
  // pose either.
  if (!clips().state(run)) return;
  if (SceneObject* holder = grandparent(object())) {
    holder->setLocalPosition(runPos);
    holder->setLocalRotation(runRot);
  }
  clips().play(run);
}

void WeaponClips::PlayIdle() {
  clips().play(Idle);
  SetIdlePos();
}

void WeaponClips::SetIdlePos() {
  object().setLocalPosition(idlepos);
  object().setLocalRotation(idleRot);
  object().setLocalScale(idleScale);
  if (SceneObject* holder = grandparent(object())) {
    holder->setLocalPosition(idlePos2);
    // The holder returns to no rotation at all, not to a remembered one; only its place is kept,
    // in idlePos2.
    holder->setLocalRotation({});
  }
}

void WeaponAnimation::describe(Type<WeaponAnimation>& type) {
  type.base<WeaponClips>().field("Reload", &WeaponAnimation::Reload);
}

void WeaponAnimation::onWake() {
  clips().wrapMode = WrapMode::Once;
  clips().play(Idle);
}

void WeaponAnimation::onFirstFrame() {
  noteIdlePose();
  // Replaces whatever the template set with the place where the holder really stands.
  if (SceneObject* holder = grandparent(object())) idlePos2 = holder->localPosition();
}

void WeaponAnimation::Reloading(float reloadTime) {
  ClipState* clip = clips().state(Reload);
  if (!clip || reloadTime <= 0) return;
  clips().stop(Reload);
  // A clip of 3 seconds for a reload of 2 runs at speed 1.5.
  clip->speed = clip->length() / reloadTime;
  clips().rewind(Reload);
  clips().play(Reload);
}

void SniperAnimation::describe(Type<SniperAnimation>& type) {
  type.base<WeaponClips>()
      .field("ReloadBegin", &SniperAnimation::ReloadBegin)
      .field("ReloadMiddle", &SniperAnimation::ReloadMiddle)
      .field("ReloadEnd", &SniperAnimation::ReloadEnd)
      .field("ReloadMiddleRepeat", &SniperAnimation::ReloadMiddleRepeat);
}

void SniperAnimation::onWake() {
  clips().play(Idle);
  // The running clip is not in this list, so it keeps its own wrap mode.
  for (const std::string* name : {&Idle, &ReloadBegin, &ReloadMiddle, &ReloadEnd, &Shoot, &TakeIn, &TakeOut}) {
    if (ClipState* clip = clips().state(*name)) clip->wrapMode = WrapMode::Once;
  }
}

// Queues the first and last parts at a common speed. With parts of 1, 0.5 and 1 seconds, 4 repeats
// and a reload of 4 seconds, the speed is (1 + 2 + 1) / 4 * 0.5 = 0.5, and the two played parts
// last about 4 seconds. The match is that close only when the repeated middle is as long as the
// other two together.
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

void SniperScope::describe(Type<SniperScope>& type) {
  type.field("scopeTexture", &SniperScope::scopeTexture)
      .field("objectsToDeactivate", &SniperScope::objectsToDeactivate);
}

void SniperScope::onWake() { weapScript = get<WeaponScript>(); }

void SniperScope::onGui() {
  const bool aimed = weapScript && weapScript->aimed;
  if (aimed) {
    // The lens is as tall as the screen; black covers what lies beside it on a wide one.
    const Rect screen = Gui::screen();
    // On a screen of 1920 by 1080 the lens is 1080 wide and starts at 420. The black bands cover 0
    // to 421 and 1499 to 1920, so each reaches one pixel under the lens and leaves no gap.
    const float width = screen.height;
    const float left = std::floor(screen.width / 2) - width * 0.5f;
    const Gui pen{.color = kBlack};
    pen.fill({0, 0, left + 1, screen.height});
    pen.fill({left + width - 1, 0, screen.width - left - width + 1, screen.height});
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
  // At normal time scale a step counts as 1. Otherwise the phase follows the frame time: a step of
  // 0.01 seconds gives a pace of 0.5.
  const float pace = timeScale() != 1 ? frameTime() / 0.02f : 1.0f;
  const float walk = walkBobbingSpeed * pace, running = runBobbingSpeed * pace, idle = idleBobbingSpeed * pace;

  Vec3 target = midpoint;
  // The sideways sine completes one swing while the vertical one completes two, which draws the
  // eight. With an amount of 0.1 and a phase of pi / 4, the offset is about 0.07 sideways and 0.1
  // up. Off the ground the target is the parent's origin.
  if (std::sin(2 * timer) != 0) {
    target = motor->grounded ? Vec3(midpoint.x + std::sin(timer) * BobbingAmount,
                                    midpoint.y + std::sin(2 * timer) * BobbingAmount, 0)
                             : Vec3();
  }
  // Uses the speed chosen in the previous step. At 0.35 a step, a full turn takes about 18 steps;
  // subtracting the turn instead of resetting to zero keeps the remainder, so the sway does not
  // jump.
  timer += bobbingSpeed;
  if (timer > kFullTurn) timer -= kFullTurn;

  if (weapon && motor->prone) {
    bobbingSpeed = idle;
    BobbingAmount = bobbingAmount * 0.3f;
  } else if (motor->Running) {
    bobbingSpeed = running;
    BobbingAmount = bobbingAmount;
    // The phase still advances, but the holder is left in the pose that WeaponClips::Run gave it.
    if (weapon) return;
  } else if (motor->Walking) {
    bobbingSpeed = walk;
    BobbingAmount = bobbingAmount;
  } else {
    bobbingSpeed = idle;
    BobbingAmount = bobbingAmount * 0.3f;
  }
  // Covers only part of the way each step: 0.02 seconds with smooth at 1 moves it 2 percent closer
  // to the target.
  const float k = clamp01(frameTime() * smooth);
  object().setLocalPosition(lerp(object().localPosition(), target, k));
}

}  // namespace kelvard
