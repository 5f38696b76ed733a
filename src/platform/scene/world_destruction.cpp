#include "platform/scene/world.h"

// Destruction has three parts: the callbacks, while everything can still be reached; cutting the references; and,
// once no callback is running, freeing the memory.

namespace kelvard {

void World::destroyLater(Entity& entity, float delay) { sentences_.push_back({entity, clocks().game + delay}); }

void World::destroyNow(SceneObject& object) {
  if (object.dying_) return;
  object.dying_ = true;
  refreshActivity(object);
  finishTree(object);
  if (object.isDestroyed()) return;  // A callback destroyed an ancestor.
  deadObjects_.push_back(takeOut(object.siblings(), object));
  object.parent_ = nullptr;
  strikeOff(object);
}

void World::destroyNow(Component& component) {
  if (component.dying_) return;
  finish(component);
  deadComponents_.push_back(takeOut(component.object_->components_, component));
  component.lifeline().target = nullptr;
}

void World::finish(Component& component) {
  if (component.dying_) return;
  component.dying_ = true;
  reconcile(component);
  if (!component.woken_) return;
  byType_[component.type_->id].remove(component.typePlace_);
  component.guarded([&] { component.onDestroy(); });
}

void World::finishTree(SceneObject& object) {
  object.dying_ = true;
  // By index: the callbacks may add to both lists.
  for (size_t i = 0; i < object.components_.size(); ++i) finish(*object.components_[i]);
  for (size_t i = 0; i < object.children_.size(); ++i) finishTree(*object.children_[i]);
}

void World::strikeOff(SceneObject& object) {
  if (!object.tag_.empty()) tagged(object.tag_).remove(object.tagPlace_);
  object.lifeline().target = nullptr;
  for (const auto& component : object.components_) {
    finish(*component);  // One that a callback's changes made the first pass miss.
    component->lifeline().target = nullptr;
  }
  for (const auto& child : object.children_) strikeOff(*child);
}

void World::destroyScene() { destroyRoots(false); }

void World::destroyEverything() { destroyRoots(true); }

void World::destroyRoots(bool keptOnesToo) {
  // A further round takes what the dying have made, such as a wreck. The limit ends a chain that never would.
  constexpr int kMaxRounds = 8;
  for (int round = 0; round < kMaxRounds; ++round) {
    std::vector<SceneObject*> doomed;
    for (const auto& root : roots_) {
      if (keptOnesToo || !root->keptAcrossLoads_) doomed.push_back(root.get());
    }
    if (doomed.empty()) return;
    // All are told before any is gone, so that they can still reach each other.
    for (SceneObject* root : doomed) {
      root->activeSelf_ = false;
      refreshActivity(*root);
    }
    for (SceneObject* root : doomed) destroyNow(*root);
  }
}

void World::buryTheDead() {
  for (size_t i = 0; i < sentences_.size(); ++i) {
    Entity* victim = sentences_[i].victim.get();
    if (!victim || sentences_[i].due > clocks().game) continue;
    if (&typeid(*victim) == &typeid(SceneObject)) {
      destroyNow(static_cast<SceneObject&>(*victim));
    } else {
      destroyNow(static_cast<Component&>(*victim));
    }
  }
  std::erase_if(sentences_, [](const Sentence& sentence) { return !sentence.victim; });
  deadComponents_.clear();
  deadObjects_.clear();
}

}  // namespace kelvard
