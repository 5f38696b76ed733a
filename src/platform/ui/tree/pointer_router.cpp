/*
 * Turns presses, moves and releases, kept apart by pointer id, into events for the listeners of
 * interface objects. `hover`, `press` and `release` lay the interface out and search it, while
 * `move` keeps talking to the object that took the press, wherever the pointer is now. Listeners
 * may run game code, so what lasts between calls is held as a `Ref` to an object and not as an
 * element.
 */
#include "platform/ui/tree/pointer_router.h"

#include <algorithm>

#include "platform/ui/user_interface.h"

namespace kelvard {
namespace {

/// Canvas units that a press may wander before it counts as a drag.
constexpr float kDragThreshold = 12;

template <class Visit>
void forListeners(const Ref<SceneObject>& object, Visit&& visit) {
  if (!object) return;
  object->notify<PointerListener>([&](PointerListener& listener) {
    if (dynamic_cast<Component&>(listener).isRunning()) visit(listener);
  });
}

void tell(const Ref<SceneObject>& object, void (PointerListener::*call)(const PointerEvent&), Vec2 position,
          Vec2 delta = {}) {
  forListeners(object, [&](PointerListener& listener) { (listener.*call)({position, delta, realTime()}); });
}

bool takesDrags(const Ref<SceneObject>& object) {
  bool takes = false;
  forListeners(object, [&](const PointerListener& listener) { takes = takes || listener.takesDrags(); });
  return takes;
}

}  // namespace

bool PointerRouter::isPressed(const SceneObject& object) const {
  return std::ranges::any_of(pointers_, [&](const auto& entry) { return entry.second.pressed == &object; });
}

bool PointerRouter::press(Id id, Vec2 position) {
  hover(id, position);
  Pointer& pointer = pointers_[id];
  // A press still open under this id is ended first, so its object gets its `onPointerUp` before a
  // new press begins.
  tell(std::exchange(pointer.pressed, {}), &PointerListener::onPointerUp, position);
  const ElementTree& tree = userInterface().layOut();
  const Element* hit = tree.hit(position);
  const Element* receiver = tree.receiverOf(hit);
  // True without a listener means that something solid stopped the pointer. An object already held
  // by another pointer ignores this one, but still stops it.
  if (!receiver || isPressed(*receiver->object)) return hit != nullptr;

  pointer.start = position;
  pointer.mayClick = !receiver->inert;
  // An inert control can still be grabbed to scroll the list that it is in.
  while (receiver && receiver->inert) receiver = tree.receiverOf(tree.parentOf(*receiver));
  // After climbing past an inert control, the object found can only be dragged, not clicked, so it
  // must take drags to be pressed.
  if (receiver && (pointer.mayClick || takesDrags(receiver->object))) pointer.pressed = receiver->object;
  tell(pointer.pressed, &PointerListener::onPointerDown, position);
  return true;
}

void PointerRouter::move(Id id, Vec2 position) {
  const auto found = pointers_.find(id);
  if (found == pointers_.end() || !found->second.pressed) return;
  Pointer& pointer = found->second;
  // The threshold is scaled to pixels: at a canvas scale of 2, the finger may wander 24.
  if (!takesDrags(pointer.pressed) && distance(position, pointer.start) > kDragThreshold * canvasScale()) {
    handDragOn(pointer);
  }
  tell(pointer.pressed, &PointerListener::onPointerDrag, position, position - std::exchange(pointer.last, position));
}

void PointerRouter::handDragOn(Pointer& pointer) {
  Ref<SceneObject> heir = pointer.pressed->parent();
  while (heir && !takesDrags(heir)) heir = heir->parent();
  // With nobody above to take the drag, or with that object held already, the press stays where it
  // is and may still become a click.
  if (!heir || isPressed(*heir)) return;
  tell(std::exchange(pointer.pressed, heir), &PointerListener::onPointerUp, pointer.last);
  pointer.mayClick = false;
  // Going back to the start gives the heir the whole way so far: pressed at 100 and now at 130,
  // its first drag is 30.
  pointer.last = pointer.start;
  tell(heir, &PointerListener::onPointerDown, pointer.start);
}

void PointerRouter::release(Id id, Vec2 position) {
  Pointer& pointer = pointers_[id];
  if (const Ref<SceneObject> pressed = std::exchange(pointer.pressed, {})) {
    const ElementTree& tree = userInterface().layOut();
    const Element* receiver = tree.receiverOf(tree.hit(position));
    // This is decided before any listener is told, because `receiver` points into the tree and
    // game code in `onPointerUp` may make it stale.
    const bool clicked = pointer.mayClick && receiver && pressed == receiver->object && !receiver->inert;
    tell(pressed, &PointerListener::onPointerUp, position);
    if (clicked) tell(pressed, &PointerListener::onPointerClick, position);
  }
  // The mouse goes on hovering after its button is up, but a lifted finger is nowhere, so its
  // entry goes and its hovered objects get their exit.
  if (id != kMouse) cancel(id);
}

void PointerRouter::hover(Id id, Vec2 position) {
  const ElementTree& tree = userInterface().layOut();
  std::vector<Ref<SceneObject>> objects;
  // Ancestors count as hovered too, so moving from a parent onto its child does not make the
  // parent hear an exit.
  for (const Element* at = tree.hit(position); at; at = tree.parentOf(*at)) objects.emplace_back(at->object);
  pointers_[id].last = position;
  setHovered(pointers_[id], std::move(objects));
}

void PointerRouter::setHovered(Pointer& pointer, std::vector<Ref<SceneObject>> objects) {
  const auto tellThoseOnlyIn = [&](const auto& these, const auto& others, auto call) {
    for (const Ref<SceneObject>& object : these) {
      if (std::find(others.begin(), others.end(), object) == others.end()) tell(object, call, pointer.last);
    }
  };
  // Exits come before enters, and objects in both lists hear nothing.
  tellThoseOnlyIn(pointer.hovered, objects, &PointerListener::onPointerExit);
  tellThoseOnlyIn(objects, pointer.hovered, &PointerListener::onPointerEnter);
  pointer.hovered = std::move(objects);
}

void PointerRouter::cancel(Id id) {
  // The entry leaves the map before listeners are told, so a call back into the router no longer
  // finds this pointer.
  auto entry = pointers_.extract(id);
  if (!entry) return;
  tell(entry.mapped().pressed, &PointerListener::onPointerUp, entry.mapped().last);
  setHovered(entry.mapped(), {});
}

void PointerRouter::cancelAll() {
  while (!pointers_.empty()) cancel(pointers_.begin()->first);
}

}  // namespace kelvard
