#pragma once

#include <array>
#include <exception>
#include <string_view>

#include "platform/scene/clock.h"
#include "platform/scene/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/static.h"
#include "platform/scene/timed_sequence.h"

namespace kelvard {

class Collider;
struct Collision;
struct ControllerHit;
template <class T>
class Type;

/// Behaviour on a scene object. A component type has `static void describe(Type<T>&)` if it has fields or methods to
/// name (see "platform/scene/type.h"), and overrides, privately, the steps that it needs.
///
/// Its constructor and destructor touch nothing outside it: templates hold components that never wake.
class Component : public Entity {
 public:
  /// The platform's own components set this, so that they are ready before any game component beside them wakes.
  static constexpr bool kWakesEarly = false;

  ~Component() override;

  SceneObject& object() const { return *object_; }
  const ComponentType& type() const { return *type_; }

  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  /// While idle in a step, the frame loop passes the component by there, and it keeps its place in the order: for
  /// the many that have nothing to do most of the time. It is busy again once switched off and on.
  void setIdle(Step step, bool idle);
  /// Switched on, on an object that is active in the hierarchy.
  bool isRunning() const { return running_; }
  bool hasWoken() const { return woken_; }

  template <class T>
  Ref<T> get() const {
    return object_->get<T>();
  }
  template <class T>
  Ref<T> inParents() const {
    return object_->inParents<T>();
  }
  template <class T>
  Ref<T> inChildren(Inactive inactive = Inactive::Skip) const {
    return object_->inChildren<T>(inactive);
  }

  /// Runs the sequence to its first wait. It ends when this component is destroyed or its object is deactivated, but
  /// not when the component is switched off. On an inactive object it does not start.
  RunningSequence start(TimedSequence sequence);
  void stopSequences();

  /// Calls a described method after so many game seconds, and then every `interval` if that is above 0. The call
  /// is made even if the object is inactive by then.
  void callLater(std::string_view method, float delay, float interval = 0);
  /// An empty name means all of them.
  void cancelCalls(std::string_view method = {});
  bool hasPendingCall(std::string_view method) const;

  /// Runs `body`; if it throws, logs that as this component's fault and goes on.
  template <class Body>
  void guarded(Body&& body) {
    try {
      body();
    } catch (const std::exception& failure) {
      report(failure);
    }
  }

  // The lifecycle, called by the frame loop only.

  /// Once, when the object is first active, even if the component is switched off.
  virtual void onWake() {}
  virtual void onEnable() {}
  /// Once, before its first step.
  virtual void onFirstFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onFrame() {}
  /// After sequences and animation.
  virtual void afterFrame() {}
  virtual void onGui() {}
  virtual void onDisable() {}
  /// Only if it has woken.
  virtual void onDestroy() {}

  // Contacts; they reach switched-off components too.

  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionStay(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onControllerHit(const ControllerHit&) {}

  // For components that mirror their object in another library.

  /// After `watchMoves`: the object's world pose has gone stale. Not called again until somebody has read the pose,
  /// and called in the middle of a change, so only take a note here.
  virtual void onMoved() {}
  /// The object or one of its ancestors has a new parent.
  virtual void onReparented() {}
  virtual void onLayerChanged() {}
  /// When content is loaded or checked, once the whole tree has its fields: throw to refuse what does not fit together.
  virtual void validate() const {}

 protected:
  Component() = default;
  void watchMoves() { object_->movesAreWatched_ = true; }

 private:
  friend class SceneObject;
  friend class Scheduler;
  friend class World;

  void report(const std::exception& failure) const;

  SceneObject* object_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool running_ = false;
  bool woken_ = false;
  bool started_ = false;
  bool dying_ = false;
  /// A sequence belongs to the era that it was started in, and is dropped when that has passed.
  unsigned sequenceEra_ = 0;
  RosterPlace typePlace_;
  std::array<RosterPlace, kStepCount> stepPlaces_;
};

/// `dynamic_cast`, but as quick as a comparison for a final class.
template <class T>
T* componentCast(Component& component) {
  if constexpr (std::is_final_v<T>) {
    return &typeid(component) == &typeid(T) ? static_cast<T*>(&component) : nullptr;
  } else {
    return dynamic_cast<T*>(&component);
  }
}

template <class T>
T* SceneObject::first() const {
  for (const auto& component : components_) {
    if (T* found = componentCast<T>(*component)) return found;
  }
  return nullptr;
}

template <class T>
void SceneObject::collect(std::vector<Ref<T>>& found) const {
  for (const auto& component : components_) {
    if (T* match = componentCast<T>(*component)) found.emplace_back(match);
  }
}

template <class T>
void SceneObject::collectBelow(std::vector<Ref<T>>& found, Inactive inactive) const {
  collect(found);
  for (const auto& child : children_) {
    if (child->activeSelf_ || inactive == Inactive::Include) child->collectBelow(found, inactive);
  }
}

template <class T>
Ref<T> SceneObject::add(const std::function<void(T&)>& setUp) {
  const Ref<T> added = static_cast<T&>(attach(componentType<T>()));
  if (setUp) setUp(*added);
  settle(*added);
  return added;
}

template <class T>
Ref<T> SceneObject::get() const {
  return first<T>();
}

template <class T>
std::vector<Ref<T>> SceneObject::getAll() const {
  std::vector<Ref<T>> found;
  collect(found);
  return found;
}

template <class T>
Ref<T> SceneObject::inParents() const {
  for (const SceneObject* at = this; at; at = at->parent_) {
    if (T* found = at->first<T>()) return found;
  }
  return {};
}

template <class T>
Ref<T> SceneObject::inChildren(Inactive inactive) const {
  if (T* found = first<T>()) return found;
  for (const auto& child : children_) {
    if (!child->activeSelf_ && inactive == Inactive::Skip) continue;
    if (Ref<T> found = child->inChildren<T>(inactive)) return found;
  }
  return {};
}

template <class T>
std::vector<Ref<T>> SceneObject::allInChildren(Inactive inactive) const {
  std::vector<Ref<T>> found;
  collectBelow(found, inactive);
  return found;
}

template <class Listener, class Visit>
bool SceneObject::notify(Visit&& visit) {
  bool any = false;
  for (size_t i = 0; i < components_.size() && !isDestroyed(); ++i) {
    Component& component = *components_[i];
    auto* listener = component.woken_ ? dynamic_cast<Listener*>(&component) : nullptr;
    if (listener) component.guarded([&] { visit(*listener); });
    any = any || listener;
  }
  return any;
}

}  // namespace kelvard
