/*
 * Copies object trees and passes creation, lookup and destruction on to the world. A copy is made
 * in passes: copyShape builds the tree and notes each counterpart in the original's lifeline,
 * copyFields fills it while counterpartOf redirects references, and forgetCounterparts clears the
 * notes. Only then does the tree enter the world, get its placement and wake. The searches by name
 * and tag return active objects only.
 */
#include "platform/scene/objects.h"

#include "platform/scene/field_forms.h"
#include "platform/scene/world.h"

namespace kelvard {
namespace {

/// The objects and components without their fields; each original is told its counterpart.
std::unique_ptr<SceneObject> copyShape(const SceneObject& original) {
  auto copy = std::make_unique<SceneObject>(original.name());
  original.lifeline().copy = copy.get();
  copy->setLocalPosition(original.localPosition());
  copy->setLocalRotation(original.localRotation());
  copy->setLocalScale(original.localScale());
  copy->setTag(original.tag());
  copy->setLayer(original.layer());
  copy->setActive(original.activeSelf());
  for (const auto& component : original.components()) {
    // `attach` does not settle the component with the world, so nothing starts while the tree is
    // half built.
    Component& twin = copy->attach(component->type());
    twin.setEnabled(component->isEnabled());
    component->lifeline().copy = &twin;
  }
  for (int i = 0; i < original.childCount(); ++i) copy->adopt(copyShape(original.child(i)));
  return copy;
}

// Needs the whole shape first: a field in the first child may refer to the last one, whose
// counterpart must already be noted.
void copyFields(const SceneObject& original) {
  for (const auto& component : original.components()) {
    component->type().copy(static_cast<Component*>(component->lifeline().copy), component.get());
  }
  for (int i = 0; i < original.childCount(); ++i) copyFields(original.child(i));
}

// A note left behind would mislead later copies: copying another object that refers to this
// original would point it at the old copy instead.
void forgetCounterparts(const SceneObject& original) {
  original.lifeline().copy = nullptr;
  for (const auto& component : original.components()) component->lifeline().copy = nullptr;
  for (int i = 0; i < original.childCount(); ++i) forgetCounterparts(original.child(i));
}

Ref<SceneObject> findActive(SceneObject& object, std::string_view first, std::string_view rest) {
  if (!object.isActive()) return {};
  // The object's own name must match `first`, and what `rest` leads to must be active as well.
  // Otherwise the search goes on among the children, while an inactive object rules out its whole
  // subtree.
  if (auto found = object.name() == first ? object.find(rest) : nullptr; found && found->isActive()) return found;
  for (int i = 0; i < object.childCount(); ++i) {
    if (auto found = findActive(object.child(i), first, rest)) return found;
  }
  return {};
}

}  // namespace

Entity* counterpartOf(Entity* entity) { return entity && entity->lifeline().copy ? entity->lifeline().copy : entity; }

Ref<SceneObject> instantiate(const SceneObject& original, const Placement& placement) {
  std::unique_ptr<SceneObject> tree = copyShape(original);
  copyFields(original);
  // Has to come before anything wakes, since waking code may itself call `instantiate`.
  forgetCounterparts(original);
  tree->setName(original.name() + "(Clone)");

  const Ref<SceneObject> copy = world().insert(std::move(tree), placement.parent.get());
  // These are world values, so the parent must be in place before they are set.
  if (placement.position) copy->setPosition(*placement.position);
  if (placement.rotation) copy->setRotation(*placement.rotation);
  if (placement.beforeWake) placement.beforeWake(*copy);
  // Comes last, so components wake with their fields, placement and `beforeWake` changes already
  // applied.
  world().refreshActivity(*copy);
  return copy;
}

Ref<SceneObject> createObject(std::string name, const Ref<SceneObject>& parent) {
  SceneObject& object = world().insert(std::make_unique<SceneObject>(std::move(name)), parent.get());
  world().refreshActivity(object);
  return object;
}

void destroy(const Ref<SceneObject>& object, float delay) {
  if (object && object->isLive()) world().destroyLater(*object, delay);
}

void destroy(const Ref<Component>& component, float delay) {
  // A component is judged by whether its object is live.
  if (component && component->object().isLive()) world().destroyLater(*component, delay);
}

void destroyNow(const Ref<SceneObject>& object) {
  if (object && object->isLive()) world().destroyNow(*object);
}

void destroyNow(const Ref<Component>& component) {
  if (component && component->object().isLive()) world().destroyNow(*component);
}

void keepAcrossLoads(SceneObject& object) { world().keepAcrossLoads(object); }

std::vector<Ref<SceneObject>> rootObjects() {
  // A snapshot, so the caller may add or remove roots while going through it.
  std::vector<Ref<SceneObject>> roots;
  for (const auto& root : world().roots()) roots.emplace_back(*root);
  return roots;
}

Ref<SceneObject> findObject(std::string_view name) {
  const size_t slash = name.find('/');
  for (const auto& root : world().roots()) {
    // "Door/Handle" looks for an active "Door" anywhere, then "Handle" below it. Without a slash
    // `rest` is empty, and `find` returns the named object itself.
    const std::string_view rest = slash == name.npos ? std::string_view() : name.substr(slash + 1);
    if (auto found = findActive(*root, name.substr(0, slash), rest)) return found;
  }
  return {};
}

Ref<SceneObject> findWithTag(std::string_view tag) {
  // Takes the first active object in the order they joined the tag's roster, so giving an object a
  // new tag puts it behind the others there.
  return world().tagged(tag).findIf([](SceneObject& object) { return object.isActive(); });
}

std::vector<Ref<SceneObject>> findAllWithTag(std::string_view tag) {
  std::vector<Ref<SceneObject>> found;
  world().tagged(tag).forEach([&](SceneObject& object) {
    if (object.isActive()) found.emplace_back(object);
  });
  return found;
}

std::span<Roster<Component>> componentsByType() { return world().componentsByType(); }

}  // namespace kelvard
