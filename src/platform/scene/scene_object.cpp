/*
 * Maintains the object tree and the links between objects, components and the world. A parent owns
 * its children, the world owns the roots, and `parent_` is a plain pointer back. Moves take an
 * object out of the list that siblings() picks and put it into another, then tell components and
 * let the world recompute activity. Outside a world, tags and the active flag are merely stored.
 */
#include "platform/scene/scene_object.h"

#include "platform/scene/layers.h"
#include "platform/scene/world.h"

namespace kelvard {
namespace {

/// The nearest one first.
Ref<SceneObject> findBelow(SceneObject& top, std::string_view path) {
  // Breadth first, starting with `top` itself. The queue grows during the loop, so it is walked by
  // index; iterators would not survive its reallocation.
  std::vector<SceneObject*> queue{&top};
  for (size_t next = 0; next < queue.size(); ++next) {
    if (auto found = queue[next]->find(path)) return found;
    for (int i = 0; i < queue[next]->childCount(); ++i) queue.push_back(&queue[next]->child(i));
  }
  return {};
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

void SceneObject::setTag(std::string tag) {
  const bool indexed = world_ && !isDestroyed();
  // `tagPlace_` holds a place in one roster only, so the object must leave the old tag's roster
  // before `tag_` changes.
  if (indexed && !tag_.empty()) world_->tagged(tag_).remove(tagPlace_);
  tag_ = std::move(tag);
  if (indexed && !tag_.empty()) world_->tagged(tag_).add(*this, tagPlace_);
}

void SceneObject::setLayer(int layer) {
  if (layer < 0 || layer >= kLayerCount) throw std::out_of_range(fmt::format("there is no layer {}", layer));
  // `exchange` returns the previous layer, so setting the same one again notifies nobody.
  if (std::exchange(layer_, layer) == layer) return;
  notify<Component>([](Component& component) { component.onLayerChanged(); });
}

void SceneObject::setActive(bool active) {
  if (std::exchange(activeSelf_, active) != active && world_) world_->refreshActivity(*this);
}

SceneObject& SceneObject::root() { return parent_ ? parent_->root() : *this; }

bool SceneObject::isInside(const SceneObject& ancestor) const {
  return this == &ancestor || (parent_ && parent_->isInside(ancestor));
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::siblings() const {
  if (parent_) return parent_->children_;
  // A root belongs to the world's list, so without a world, or once destroyed, there is no list to
  // return.
  if (!world_ || isDestroyed()) throw std::logic_error(name_ + " is not in a scene");
  return world_->roots();
}

void SceneObject::setParent(const Ref<SceneObject>& parent, Keep keep) {
  // An empty or destroyed reference compares equal to null: it does nothing to a root and turns a
  // child into one.
  if (parent == parent_ || isDestroyed()) return;
  // `isInside` is also true for the object itself, so this rules out cycles of any length.
  if (parent && (parent->isInside(*this) || parent->world_ != world_)) {
    throw std::logic_error(fmt::format("{} cannot become a child of {}", path(), parent->path()));
  }
  const Pose before = pose();
  // siblings() follows `parent_`: here it is still the old list, and after the assignment the new
  // one. `self` keeps the object alive in between.
  std::unique_ptr<SceneObject> self = takeOut(siblings(), *this);
  parent_ = parent.get();
  siblings().push_back(std::move(self));
  keptAcrossLoads_ = false;
  markMoved();
  if (keep == Keep::WorldPose) {
    setPose(before.position, before.rotation);
    // Local scale is relative to the parent: a world scale of 2 under a parent scaled by 4 becomes
    // 0.5.
    setLocalScale(parent_ ? before.scale / parent_->scale() : before.scale);
  }
  announceNewParent();
  if (world_) world_->refreshActivity(*this);
}

void SceneObject::announceNewParent() {
  notify<Component>([](Component& component) { component.onReparented(); });
  // The size is read anew each round, so a callback that adds or removes children does not
  // invalidate the loop.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->announceNewParent();
}

std::vector<Ref<SceneObject>> SceneObject::children() const {
  // The references let a caller change the tree while walking; a child destroyed meanwhile tests
  // false.
  std::vector<Ref<SceneObject>> snapshot;
  snapshot.reserve(children_.size());
  for (const auto& child : children_) snapshot.emplace_back(*child);
  return snapshot;
}

int SceneObject::siblingIndex() const {
  const auto& all = siblings();
  return static_cast<int>(std::ranges::find(all, this, &std::unique_ptr<SceneObject>::get) - all.begin());
}

void SceneObject::setSiblingIndex(int index) {
  auto& all = siblings();
  std::unique_ptr<SceneObject> self = takeOut(all, *this);
  // The index counts places after the removal: moving A to 1 in [A, B, C] gives [B, A, C]. Values
  // out of range go to the nearest end.
  all.insert(all.begin() + std::clamp(index, 0, static_cast<int>(all.size())), std::move(self));
}

Ref<SceneObject> SceneObject::find(std::string_view path) {
  if (path.empty()) return this;
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == path.npos ? std::string_view() : path.substr(slash + 1);
  if (first == ".") return find(rest);
  if (first == "..") return parent_ ? parent_->find(rest) : nullptr;
  if (first == "**") return findBelow(*this, rest);
  for (const auto& child : children_) {
    if (child->name_ != first) continue;
    // Siblings may share a name, so if the rest of the path fails below one, the next is tried.
    if (auto found = child->find(rest)) return found;
  }
  return {};
}

Component& SceneObject::attach(const ComponentType& type) {
  Component& component = *components_.emplace_back(type.create());
  // Set only after `create` returns, so a component's constructor cannot rely on its object or
  // type.
  component.object_ = this;
  component.type_ = &type;
  return component;
}

void SceneObject::settle(Component& added) {
  if (world_) world_->reconcile(added);
}

SceneObject& SceneObject::adopt(std::unique_ptr<SceneObject> child) {
  // Unlike `setParent`, this neither notifies components nor refreshes activity; it serves for
  // assembling trees.
  child->parent_ = this;
  child->markMoved();
  return *children_.emplace_back(std::move(child));
}

bool SceneObject::send(std::string_view method, const Value& argument) {
  if (!active_) return false;
  const std::span<const Value> arguments(&argument, argument.isNone() ? 0 : 1);
  bool received = false;
  notify<Component>([&](Component& component) {
    const Method* receiver = component.type().findMethod(method, arguments);
    // A method that takes the argument is preferred; failing that, one of the same name without
    // parameters receives the message.
    if (!receiver) receiver = component.type().findMethod(method, {});
    if (receiver) receiver->call(component, arguments);
    received = received || receiver;
  });
  return received;
}

bool SceneObject::sendUpwards(std::string_view method, const Value& argument) {
  bool received = false;
  // `|=` does not short-circuit, so the message climbs to the root even after someone has received
  // it. Inactive objects are passed over without ending the climb.
  for (SceneObject* at = this; at; at = at->parent_) received |= at->send(method, argument);
  return received;
}

}  // namespace kelvard
