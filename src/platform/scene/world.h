#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/scene/component.h"

namespace kelvard {

/// Owns an application's objects and takes their components through the lifecycle. The game does not use it directly;
/// see "platform/scene/objects.h".
class World {
 public:
  /// Takes in a finished tree without waking it.
  SceneObject& insert(std::unique_ptr<SceneObject> tree, SceneObject* parent);
  /// Takes in the children of `scene` as roots, and wakes them.
  void addScene(std::unique_ptr<SceneObject> scene);
  /// Brings the components of a tree into line with its objects' active flags.
  void refreshActivity(SceneObject& tree);
  /// Wakes, enables or disables one component, as its own flag and its object's now demand.
  void reconcile(Component& component);

  void runFirstFrames();
  void runStep(Step step);
  /// See `Component::setIdle`.
  void setIdle(Component& component, Step step, bool idle);

  void destroyLater(Entity& entity, float delay);
  void destroyNow(SceneObject& object);
  void destroyNow(Component& component);
  void keepAcrossLoads(SceneObject& object) { object.root().keptAcrossLoads_ = true; }
  void destroyScene();
  void destroyEverything();
  /// Destroys what is due, then frees all that has been destroyed. Only between callbacks.
  void buryTheDead();

  std::vector<std::unique_ptr<SceneObject>>& roots() { return roots_; }
  Roster<SceneObject>& tagged(std::string_view tag);
  std::span<Roster<Component>> componentsByType() { return byType_; }

 private:
  struct Sentence {
    Ref<Entity> victim;
    double due;
  };

  void enlist(SceneObject& object);
  void markActivity(SceneObject& object);
  void reconcileMarked(size_t first);
  void wake(Component& component);
  void joinSteps(Component& component);
  void stop(Component& component);
  void finish(Component& component);
  void finishTree(SceneObject& object);
  void strikeOff(SceneObject& object);
  void destroyRoots(bool keptOnesToo);

  std::vector<std::unique_ptr<SceneObject>> roots_;
  std::map<std::string, Roster<SceneObject>, std::less<>> byTag_;
  std::vector<Roster<Component>> byType_;
  std::array<Roster<Component>, kStepCount> byStep_;
  /// A stack of the components whose objects have just changed activity; nested changes pile on top.
  std::vector<Component*> marked_;
  std::vector<Ref<Component>> awaitingFirstFrame_;
  std::vector<Sentence> sentences_;
  std::vector<std::unique_ptr<SceneObject>> deadObjects_;
  std::vector<std::unique_ptr<Component>> deadComponents_;
};

World& world();

/// Takes `item` out of its owner's list. Searches from the back, where the short-lived are.
template <class T>
std::unique_ptr<T> takeOut(std::vector<std::unique_ptr<T>>& owners, const T& item) {
  const auto found = std::find_if(owners.rbegin(), owners.rend(), [&](auto& owner) { return owner.get() == &item; });
  std::unique_ptr<T> taken = std::move(*found);
  owners.erase(std::next(found).base());
  return taken;
}

}  // namespace kelvard
