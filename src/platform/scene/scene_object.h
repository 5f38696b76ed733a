#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/rotation.h"
#include "platform/scene/component_type.h"
#include "platform/scene/ref.h"
#include "platform/scene/roster.h"

namespace kelvard {

class World;

/// Whether a search of the hierarchy also looks into inactive objects.
enum class Inactive { Skip, Include };
/// Which pose an object keeps when it changes parent.
enum class Keep { WorldPose, LocalPose };

/// A named place in the scene's tree, with a transform and the components that give it behaviour.
class SceneObject final : public Entity {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  /// The names from the root down, joined by slashes.
  std::string path() const;
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  int layer() const { return layer_; }
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  /// Active in the hierarchy: itself and all its ancestors.
  bool isActive() const { return active_; }
  /// Wakes, enables or disables the components below before it returns.
  void setActive(bool active);

  // Hierarchy

  Ref<SceneObject> parent() const { return parent_; }
  SceneObject& root();
  /// True for the object itself too.
  bool isInside(const SceneObject& ancestor) const;
  void setParent(const Ref<SceneObject>& parent, Keep keep = Keep::WorldPose);
  int childCount() const { return static_cast<int>(children_.size()); }
  SceneObject& child(int index) const { return *children_.at(index); }
  /// A snapshot, so the loop over it may add, move and destroy objects.
  std::vector<Ref<SceneObject>> children() const;
  int siblingIndex() const;
  /// Clamped to the number of siblings.
  void setSiblingIndex(int index);
  /// By a path such as "Model/Muzzle", inactive objects included. ".." goes up, "**/Name" finds at any depth.
  Ref<SceneObject> find(std::string_view path);

  // Transform. Scale multiplies along each axis; there is no shear.

  Vec3 localPosition() const { return local_.position; }
  Quat localRotation() const { return local_.rotation; }
  Vec3 localScale() const { return local_.scale; }
  Vec3 localEulerAngles() const { return toEuler(local_.rotation); }
  void setLocalPosition(Vec3 position);
  void setLocalRotation(Quat rotation);
  void setLocalScale(Vec3 scale);
  void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }

  Vec3 position() const { return pose().position; }
  Quat rotation() const { return pose().rotation; }
  Vec3 scale() const { return pose().scale; }
  Vec3 eulerAngles() const { return toEuler(rotation()); }
  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }
  Mat4 localToWorld() const;
  void setPosition(Vec3 position);
  void setRotation(Quat rotation);
  void setPose(Vec3 position, Quat rotation);
  void setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }

  /// Moves along, or turns about, its own axes.
  void translate(Vec3 offset) { setPosition(position() + rotation() * offset); }
  void rotate(Vec3 degrees) { setLocalRotation(local_.rotation * fromEuler(degrees)); }
  void rotateAround(Vec3 point, Vec3 axis, float degrees);
  void lookAt(Vec3 point, Vec3 up = kUp);

  Vec3 pointToWorld(Vec3 local) const;
  Vec3 pointToLocal(Vec3 world) const;
  Vec3 directionToWorld(Vec3 local) const { return rotation() * local; }
  Vec3 directionToLocal(Vec3 world) const { return inverted(rotation()) * world; }

  // Components. The templates are defined in "platform/scene/component.h".

  /// Wakes the new component before it returns; `setUp` runs before that.
  template <class T>
  Ref<T> add(const std::function<void(T&)>& setUp = {});
  template <class T>
  Ref<T> get() const;
  template <class T>
  std::vector<Ref<T>> getAll() const;
  /// These searches start with the object itself.
  template <class T>
  Ref<T> inParents() const;
  template <class T>
  Ref<T> inChildren(Inactive inactive = Inactive::Skip) const;
  template <class T>
  std::vector<Ref<T>> allInChildren(Inactive inactive = Inactive::Skip) const;
  /// Calls `visit(Listener&)` for each component that derives from `Listener`, which need not be a component type.
  /// One that throws is logged, and the others are still called. Says whether there was any.
  template <class Listener, class Visit>
  bool notify(Visit&& visit);
  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  /// Calls the named method on every woken component that has it; says whether there was any. Whole and real numbers
  /// convert, and a receiver may ignore the argument. An inactive object gets no messages.
  bool send(std::string_view method, const Value& argument = {});
  /// The same, to this object and then to each ancestor.
  bool sendUpwards(std::string_view method, const Value& argument = {});

  // For building a tree that is not yet part of a world: nothing wakes.

  Component& attach(const ComponentType& type);
  SceneObject& adopt(std::unique_ptr<SceneObject> child);
  /// False for a template's prototype.
  bool isLive() const { return world_ != nullptr; }

 private:
  friend class World;
  friend class Component;

  struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1};
  };

  const Pose& pose() const {
    if (poseIsStale_) refreshPose();
    return worldPose_;
  }
  void refreshPose() const;
  void markMoved();
  void announceNewParent();
  std::vector<std::unique_ptr<SceneObject>>& siblings() const;
  template <class T>
  T* first() const;
  template <class T>
  void collect(std::vector<Ref<T>>& found) const;
  template <class T>
  void collectBelow(std::vector<Ref<T>>& found, Inactive inactive) const;
  void settle(Component& added);

  Pose local_;
  mutable Pose worldPose_;
  mutable bool poseIsStale_ = true;
  bool movesAreWatched_ = false;
  bool activeSelf_ = true;
  bool active_ = false;
  bool keptAcrossLoads_ = false;
  bool dying_ = false;
  int layer_ = 0;
  SceneObject* parent_ = nullptr;
  World* world_ = nullptr;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
  std::string tag_;
  RosterPlace tagPlace_;
};

}  // namespace kelvard
