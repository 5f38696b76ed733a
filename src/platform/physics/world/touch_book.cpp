/*
 * Turns the touches of one step into enter, stay and exit calls. During the step, contacts and
 * overlaps are collected in present_ under the ids of their pair; makeCalls then compares them
 * with past_, the touches of the step before. Both sides of a pair are told, on the collider's own
 * object and on that of its body. Listeners may destroy what they are told about, so references
 * are checked again between calls.
 */
#include "platform/physics/world/touch_book.h"

#include <algorithm>

#include "platform/physics/world/body_proxy.h"
#include "platform/scene/component_type.h"

namespace kelvard {
namespace {

Vec3 velocityOf(const ColliderProxy& collider) {
  // The speed before the contacts, since the bounce has already changed the present one. What has
  // no body counts as standing still.
  return collider.body() ? collider.body()->velocityBeforeContacts() : Vec3();
}

bool isSimulated(const Collider& collider) {
  // Relies on a running collider; makeCalls asks stillRun first.
  const BodyProxy* body = collider.proxy()->body();
  return body && body->isAwake();
}

bool answersTouches(const SceneObject& object) {
  const auto components = object.components();
  return std::any_of(components.begin(), components.end(),
                     [](const auto& component) { return component->type().feelsTouches; });
}

void turnRound(Collision& touch) {
  std::swap(touch.collider, touch.ownCollider);
  touch.relativeVelocity = -touch.relativeVelocity;
  for (ContactPoint& contact : touch.contacts) contact.normal = -contact.normal;
}

}  // namespace

Collision& TouchBook::note(const ColliderProxy& first, const ColliderProxy& second, bool isOverlap) {
  // The lower id is always the own side, so ids 7 and 4 are filed as 4 and 7 whichever comes
  // first, and a pair has one entry.
  if (first.id() > second.id()) return note(second, first, isOverlap);
  const Collision touch{second.collider(), first.collider(), velocityOf(second) - velocityOf(first)};
  // A pair that is noted again keeps its first entry and the velocity in it; only contacts are
  // added.
  return present_.try_emplace({first.id(), second.id(), isOverlap}, touch).first->second;
}

void TouchBook::noteContact(const ColliderProxy& first, const ColliderProxy& second, ContactPoint contact) {
  // Most contacts are a body on the ground that nothing on either side answers: they would make no call.
  if (!isFelt(first) && !isFelt(second)) return;
  // note will swap the two sides, so the normal is turned to match.
  if (first.id() > second.id()) contact.normal = -contact.normal;
  note(first, second, false).contacts.push_back(contact);
}

void TouchBook::noteOverlap(const ColliderProxy& first, const ColliderProxy& second) { note(first, second, true); }

bool TouchBook::isFelt(const ColliderProxy& collider) {
  const SceneObject& own = collider.collider().object();
  return answersTouches(own) || (collider.body() && answersTouches(collider.body()->component().object()));
}

bool TouchBook::stillRun(const Pair& pair, const Collision& touch) {
  const auto runsAs = [](const Ref<Collider>& collider, uint32_t id) {
    // A collider that was switched off and on again has a new id, so its old touches do not pass
    // for new ones.
    return collider && collider->proxy() && collider->proxy()->id() == id;
  };
  return runsAs(touch.ownCollider, pair.firstId) && runsAs(touch.collider, pair.secondId);
}

void TouchBook::makeCalls() {
  // past_ takes this step's touches and present_ is left empty, so what is noted during the calls
  // belongs to the next step.
  Touches before = std::exchange(past_, std::exchange(present_, {}));
  Touches resting;
  for (auto entry = before.begin(); entry != before.end();) {
    const auto& [pair, touch] = *entry++;
    // A pair with a side that no longer runs is dropped without an exit call.
    if (past_.contains(pair) || !stillRun(pair, touch)) continue;
    // A body that sleeps or is held still finds no contacts, yet has not left them.
    if (!pair.isOverlap && !isSimulated(*touch.collider) && !isSimulated(*touch.ownCollider)) {
      // entry has already moved on, so taking out the element before it leaves the loop intact.
      resting.insert(before.extract(std::prev(entry)));
    } else {
      tellBoth(pair, {touch.collider, touch.ownCollider}, Phase::Exit);
    }
  }
  for (const auto& [pair, touch] : past_) {
    if (stillRun(pair, touch)) tellBoth(pair, touch, before.contains(pair) ? Phase::Stay : Phase::Enter);
  }
  // Joined only after the calls, so resting pairs get no stay. When the body wakes and touches
  // again, the pair is found in before and gets a stay, not a second enter.
  past_.merge(resting);
}

void TouchBook::tellBoth(const Pair& pair, Collision touch, Phase phase) {
  for (int side = 0; side < 2 && touch.collider && touch.ownCollider; ++side) {
    const Ref<SceneObject> own = touch.ownCollider->object();
    const BodyProxy* body = touch.ownCollider->proxy() ? touch.ownCollider->proxy()->body() : nullptr;
    const Ref<SceneObject> carrier = body ? &body->component().object() : nullptr;
    tell(*own, pair, touch, phase);
    // A collider on the body's own object has the same carrier, which must not be told twice.
    if (carrier && carrier != own) tell(*carrier, pair, touch, phase);
    turnRound(touch);
  }
}

void TouchBook::tell(SceneObject& listener, const Pair& pair, const Collision& touch, Phase phase) {
  // Both tables are indexed by the value of Phase, so their order has to follow it.
  static constexpr void (Component::*kTriggerCalls[])(Collider&) = {
      &Component::onTriggerEnter, &Component::onTriggerStay, &Component::onTriggerExit};
  static constexpr void (Component::*kCollisionCalls[])(const Collision&) = {
      &Component::onCollisionEnter, &Component::onCollisionStay, &Component::onCollisionExit};
  listener.notify<Component>([&](Component& component) {
    // An earlier component of the same listener may have destroyed the collider.
    if (!touch.collider) return;
    if (pair.isOverlap) return (component.*kTriggerCalls[static_cast<int>(phase)])(*touch.collider);
    (component.*kCollisionCalls[static_cast<int>(phase)])(touch);
  });
}

}  // namespace kelvard
