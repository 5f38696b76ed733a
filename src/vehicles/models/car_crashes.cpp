#include <cmath>

#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "vehicles/models/car_controller.h"

// A crash: sparks at the first point of contact, a dent where it struck square, and its sound. The driving copy tells
// every copy in a room.

namespace kelvard {
namespace {

constexpr float kSparkReach = 10;  // metres from the car's origin to the farthest point its body can strike

}  // namespace

void CarController::onCollisionEnter(const Collision& collision) {
  if (collision.contacts.empty() || length(collision.relativeVelocity) < minimumCollisionForce) return;
  if (canControl && !externalController) OnCarPlayerCollision->raise(*this, collision);
  // The driving copy tells every copy, itself too; the others hear of the crash from it.
  const bool inRoom = network().inRoom() && networkView;
  const bool sends = inRoom && networkView->isMine();
  if (useDamage && damageFilter.has(collision.object().layer())) {
    if (sends) {
      networkView->call("CrashCollisionParticles", RemoteCallTarget::All, collision.contacts.front().point);
    } else if (!inRoom) {
      CrashCollisionParticles(collision.contacts.front().point);
    }
    dent(collision);
  }
  if (settings.crashClips.empty()) return;
  if (collision.ownCollider && object().parent() && &collision.ownCollider->object() == object().parent().get()) return;
  if (sends) {
    networkView->call("CrashCollisionSound", RemoteCallTarget::All);
  } else if (!inRoom) {
    CrashCollisionSound();
  }
}

void CarController::CrashCollisionParticles(Vec3 point) {
  // A peer's point is only taken when it lies at the car: the sparks fly from its own body.
  const Vec3 away = point - object().position();
  if (!(dot(away, away) < kSparkReach * kSparkReach)) return;
  for (const Ref<ParticleSystem>& emitter : contactSparkeList) {
    if (!emitter) continue;
    if (emitter->isPlaying()) break;
    emitter->object().setPosition(point);
    emitter->emitting = true;
    emitter->play();
  }
}

void CarController::dent(const Collision& collision) {
  // Only what strikes square into the body dents it: a scrape along the ground or a wall does not.
  const Vec3 normal = collision.contacts.front().normal;
  const Vec3 direction = collision.relativeVelocity * (1 - std::abs(dot(object().up(), normal)));
  if (length(direction) <= 0) return;
  const float cosine = std::abs(dot(normal, normalized(direction)));
  if (length(direction) * cosine < minimumCollisionForce) return;
  repaired = false;
  localVector = object().directionToLocal(direction) * (damageMultiplier / 50);
  dents_.dent(object(), collision, localVector, cosine, damage);
}

void CarController::CrashCollisionSound() {
  if (settings.crashClips.empty()) return;
  const auto& clip = crashPick_.pick(settings.crashClips);
  crashSound = playOnce("Crash", clip, settings.maxCrashSoundVolume, 5, 20);
}
}  // namespace kelvard
