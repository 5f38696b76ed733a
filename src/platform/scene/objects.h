#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"

// Making, finding and destroying the objects of the current application.

namespace kelvard {

/// An object tree in `content/templates/`, to make copies of. Content names it by its path there, without ".yaml".
class Template {
 public:
  Template() = default;

  /// By path, or by the bare name if only one template has it. Empty if there is none; the name is only looked up in
  /// the catalogue, so it may come from anywhere.
  static Template find(std::string_view name);
  /// Those directly in a folder, by name.
  static std::vector<Template> inFolder(std::string_view folder);

  explicit operator bool() const { return path_ != nullptr; }
  bool operator==(const Template&) const = default;
  /// Both are empty for an empty template.
  const std::string& path() const;
  std::string name() const;

  /// The tree that copies are made from, for reading its fields. It never wakes. Throws for an empty template.
  SceneObject& prototype() const;
  template <class T>
  Ref<T> get() const {
    return prototype().get<T>();
  }

 private:
  explicit Template(const std::string* path) : path_(path) {}

  const std::string* path_ = nullptr;  // the catalogue's own string
};

/// Where a copy goes. A position or rotation is in world space; without one, the original's local value is kept.
struct Placement {
  std::optional<Vec3> position;
  std::optional<Quat> rotation;
  Ref<SceneObject> parent;
  /// Runs on the placed copy before anything in it wakes.
  std::function<void(SceneObject&)> beforeWake;
};

/// A copy named "<name>(Clone)", woken before the call returns. References inside the original point into the copy.
Ref<SceneObject> instantiate(const SceneObject& original, const Placement& placement = {});
inline Ref<SceneObject> instantiate(const Template& original, const Placement& placement = {}) {
  return instantiate(original.prototype(), placement);
}
inline Ref<SceneObject> instantiate(const Template& original, Vec3 position, Quat rotation = {}) {
  return instantiate(original.prototype(), {position, rotation});
}
Ref<SceneObject> createObject(std::string name, const Ref<SceneObject>& parent = {});

/// At the end of the frame, or of the first frame after `delay` game seconds. An empty reference is ignored.
void destroy(const Ref<SceneObject>& object, float delay = 0);
void destroy(const Ref<Component>& component, float delay = 0);
void destroyNow(const Ref<SceneObject>& object);
void destroyNow(const Ref<Component>& component);

/// The object's root outlives scene loads.
void keepAcrossLoads(SceneObject& object);

std::vector<Ref<SceneObject>> rootObjects();
/// An active object by its name, or by the last names of its path. Walks the scene: not for every frame.
Ref<SceneObject> findObject(std::string_view name);
/// Active objects; these searches and those by type use an index.
Ref<SceneObject> findWithTag(std::string_view tag);
std::vector<Ref<SceneObject>> findAllWithTag(std::string_view tag);

/// The woken components of each type, by the type's id.
std::span<Roster<Component>> componentsByType();

/// Visits the components of a type (or deriving from a listener class) on active objects, switched on or not, until
/// `visit` returns true. It must not create or destroy anything.
template <class T, class Visit>
void searchComponents(Visit&& visit) {
  for (Roster<Component>& ofOneType : componentsByType()) {
    if (ofOneType.size() == 0) continue;
    bool done = false;
    ofOneType.findIf([&](Component& component) {
      T* match = componentCast<T>(component);
      done = match && component.object().isActive() && visit(*match);
      return done || !match;
    });
    if (done) return;
  }
}

template <class T>
Ref<T> findFirst() {
  Ref<T> found;
  searchComponents<T>([&](T& component) { return static_cast<bool>(found = component); });
  return found;
}

template <class T>
std::vector<Ref<T>> findAll() {
  std::vector<Ref<T>> found;
  searchComponents<T>([&](T& component) {
    found.emplace_back(component);
    return false;
  });
  return found;
}

}  // namespace kelvard
