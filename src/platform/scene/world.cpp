/*
 * Takes object trees in and moves their components through waking, enabling, the first frame, the
 * recurring steps and disabling. A change of activity first updates the flags of a whole tree and
 * collects the affected components on `marked_`; only then does `reconcile` compare each with the
 * state it should have and call back. Components enabled for the first time queue for
 * `runFirstFrames`, which enters them in the rosters that `runStep` walks. Callbacks may re-enter
 * this code, so state changes before the callback that reports it.
 */
#include "platform/scene/world.h"

namespace kelvard {

World& world() {
  static Static<World> service;
  return *service;
}

SceneObject& World::insert(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  SceneObject& object = parent ? parent->adopt(std::move(tree)) : *roots_.emplace_back(std::move(tree));
  enlist(object);
  return object;
}

void World::addScene(std::unique_ptr<SceneObject> scene) {
  const size_t first = marked_.size();
  for (auto& object : scene->children_) {
    // `markActivity` consults the parent, so a root must not still point at `scene`, which is
    // freed on return.
    object->parent_ = nullptr;
    markActivity(insert(std::move(object), nullptr));
  }
  // Waits until all roots are inserted and flagged, so that the first callback already finds the
  // whole scene.
  reconcileMarked(first);
}

void World::enlist(SceneObject& object) {
  object.world_ = this;
  if (!object.tag_.empty()) tagged(object.tag_).add(object, object.tagPlace_);
  for (const auto& child : object.children_) enlist(*child);
}

Roster<SceneObject>& World::tagged(std::string_view tag) {
  const auto found = byTag_.find(tag);
  return found != byTag_.end() ? found->second : byTag_[std::string(tag)];
}

void World::refreshActivity(SceneObject& tree) {
  const size_t first = marked_.size();
  markActivity(tree);
  reconcileMarked(first);
}

// An unchanged object ends the descent, since its children depend on it only through `active_`.
// Switching on a child of an inactive parent thus changes nothing yet.
void World::markActivity(SceneObject& object) {
  const bool active = object.activeSelf_ && !object.dying_ && (!object.parent_ || object.parent_->active_);
  if (active == object.active_) return;
  object.active_ = active;
  for (const auto& component : object.components_) {
    // Done here rather than in `stop`, which also runs when only the component's own flag is
    // cleared.
    if (!active) component->stopSequences();
    marked_.push_back(component.get());
  }
  for (const auto& child : object.children_) markActivity(*child);
}

// Handles just the entries from `first` up to the size on entry. If three are marked and a
// callback marks two more, the nested call handles 3 and 4 and shrinks the stack back to 3.
// Indices are needed because such growth may reallocate it.
void World::reconcileMarked(size_t first) {
  const size_t end = marked_.size();
  for (const bool early : {true, false}) {
    for (size_t i = first; i < end; ++i) {
      if (marked_[i]->type_->wakesEarly == early) reconcile(*marked_[i]);
    }
  }
  marked_.resize(first);
}

void World::reconcile(Component& component) {
  if (!component.woken_ && !component.dying_ && component.object_->active_) wake(component);
  // Computed after `wake`, because `onWake` may disable or destroy the component. One that is
  // disabled from the start still wakes once its object is active.
  const bool shouldRun = component.woken_ && !component.dying_ && component.enabled_ && component.object_->active_;
  if (shouldRun == component.running_) return;
  if (!shouldRun) return stop(component);

  component.running_ = true;
  if (component.started_) {
    joinSteps(component);
  } else {
    // A component switched off and on before its first frame is queued twice; `started_` makes the
    // second entry harmless.
    awaitingFirstFrame_.emplace_back(component);
  }
  component.guarded([&] { component.onEnable(); });
}

// `woken_` is set first so that a nested `reconcile` cannot wake it again. Type ids index
// `byType_`: id 7 makes it at least 8 long.
void World::wake(Component& component) {
  component.woken_ = true;
  if (component.type_->id >= byType_.size()) byType_.resize(component.type_->id + 1);
  byType_[component.type_->id].add(component, component.typePlace_);
  component.guarded([&] { component.onWake(); });
}

void World::joinSteps(Component& component) {
  for (int step = 0; step < kStepCount; ++step) {
    if (component.type_->implements(Step(step))) byStep_[step].add(component, component.stepPlaces_[step]);
  }
}

void World::stop(Component& component) {
  component.running_ = false;
  for (int step = 0; step < kStepCount; ++step) byStep_[step].remove(component.stepPlaces_[step]);
  component.guarded([&] { component.onDisable(); });
}

void World::runFirstFrames() {
  // First frames may enable further components, which then get theirs too.
  for (size_t i = 0; i < awaitingFirstFrame_.size(); ++i) {
    Component* component = awaitingFirstFrame_[i].get();
    // Skips the destroyed, the disabled and the duplicates. A disabled one keeps `started_` false,
    // so enabling it queues it anew.
    if (!component || !component->running_ || component->started_) continue;
    component->started_ = true;
    joinSteps(*component);
    component->guarded([&] { component->onFirstFrame(); });
  }
  awaitingFirstFrame_.clear();
}

void World::setIdle(Component& component, Step step, bool idle) {
  byStep_[static_cast<int>(step)].setResting(component.stepPlaces_[static_cast<int>(step)], idle);
}

void World::runStep(Step step) {
  // Indexed by `Step`, so the order must follow its values.
  static constexpr std::array kCallbacks{&Component::onPhysicsStep, &Component::onFrame, &Component::afterFrame,
                                         &Component::onGui};
  const auto callback = kCallbacks[static_cast<int>(step)];
  byStep_[static_cast<int>(step)].forEach(
      [callback](Component& component) { component.guarded([&] { (component.*callback)(); }); });
}

}  // namespace kelvard
