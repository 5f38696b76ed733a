#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/node.h"
#include "platform/math/bounds.h"
#include "platform/math/curve.h"
#include "platform/scene/enum_names.h"
#include "platform/scene/event.h"
#include "platform/scene/layers.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// How a field of one C++ type is written in content. Specialise it to allow a further type:
///
///     static void load(T& value, const Node& node, SceneObject* owner);  // owner is null in the settings
///     static void copy(T& to, const T& from);                            // optional: plain assignment otherwise
///     static Value read(const T& value);                                 // optional: what playthroughs see
template <class T>
struct FieldForm;

/// A list that several fields can hold as the very same one. Copies of an object get their own.
template <class T>
class SharedList {
 public:
  SharedList() = default;
  SharedList(std::vector<T> items) : items_(std::make_shared<std::vector<T>>(std::move(items))) {}

  std::vector<T>& operator*() const { return *items_; }
  std::vector<T>* operator->() const { return items_.get(); }

 private:
  std::shared_ptr<std::vector<T>> items_ = std::make_shared<std::vector<T>>();
};

template <class T>
void copyField(T& to, const T& from) {
  if constexpr (requires { FieldForm<T>::copy(to, from); }) {
    FieldForm<T>::copy(to, from);
  } else {
    to = from;
  }
}

template <class T>
Value readField(const T& value) {
  if constexpr (requires { FieldForm<T>::read(value); }) {
    return FieldForm<T>::read(value);
  } else {
    return {};
  }
}

void loadPlain(bool& value, const Node& node);
void loadPlain(int& value, const Node& node);
void loadPlain(float& value, const Node& node);
void loadPlain(double& value, const Node& node);
void loadPlain(std::string& value, const Node& node);
void loadPlain(Vec2& value, const Node& node);
void loadPlain(Vec3& value, const Node& node);
void loadPlain(Vec4& value, const Node& node);
void loadPlain(Quat& value, const Node& node);
void loadPlain(Color& value, const Node& node);
void loadPlain(Rect& value, const Node& node);
void loadPlain(Curve& value, const Node& node);
void loadPlain(LayerMask& value, const Node& node);
void loadPlain(Template& value, const Node& node);

/// Vectors are lists of numbers (or one number for all), rotations are Euler angles, rectangles [x, y, width, height].
template <
    OneOf<bool, int, float, double, std::string, Vec2, Vec3, Vec4, Quat, Color, Rect, Curve, LayerMask, Template> T>
struct FieldForm<T> {
  static void load(T& value, const Node& node, SceneObject*) { loadPlain(value, node); }
  static Value read(const T& value) {
    if constexpr (std::is_same_v<T, Template>) return value ? Value(value.path()) : Value();
    if constexpr (requires { &ValueForm<T>::pack; }) return ValueForm<T>::pack(value);
    return {};
  }
};

int loadEnumerator(const Node& node, std::span<const std::string_view> names);

/// By the enumerator's name.
template <class T>
requires std::is_enum_v<T>
struct FieldForm<T> {
  static void load(T& value, const Node& node, SceneObject*) {
    value = static_cast<T>(loadEnumerator(node, enumNames<T>()));
  }
  static Value read(T value) {
    const auto index = static_cast<size_t>(value);
    return index < enumNames<T>().size() ? Value(enumNames<T>()[index]) : Value(static_cast<int>(value));
  }
};

/// Follows a path from `owner` or, failing that, from each of its ancestors in turn, to the first object that is,
/// or has, what is wanted. "." is thus the nearest such object from here upward. "path:Type" picks a component.
Entity* resolveReference(const Node& node, SceneObject* owner, const std::type_info& wanted, bool (*accepts)(Entity&));
/// The entity's counterpart in the copy being made, or itself if it lies outside the original.
Entity* counterpartOf(Entity* entity);

template <class T>
struct FieldForm<Ref<T>> {
  static void load(Ref<T>& value, const Node& node, SceneObject* owner) {
    const auto accepts = [](Entity& entity) { return dynamic_cast<T*>(&entity) != nullptr; };
    value = static_cast<T*>(resolveReference(node, owner, typeid(T), accepts));
  }
  static void copy(Ref<T>& to, const Ref<T>& from) { to = static_cast<T*>(counterpartOf(from.entity())); }
  static Value read(const Ref<T>& value) { return value ? Value(value) : Value(); }
};

template <>
struct FieldForm<Event> {
  static void load(Event& event, const Node& node, SceneObject* owner);
  static void copy(Event& to, const Event& from);
};

Asset<void> loadAsset(const AssetKind& kind, const Node& node);

template <class T>
struct FieldForm<Asset<T>> {
  static void load(Asset<T>& value, const Node& node, SceneObject*) {
    value = std::static_pointer_cast<const T>(loadAsset(assetKind<T>(), node));
  }
  static Value read(const Asset<T>& value) {
    if constexpr (requires { Value(value->name); }) return value ? Value(value->name) : Value();
    return value ? Value(true) : Value();
  }
};

/// For "Folder/*" in place of a list of references: the path of each child of that object.
Node expandWildcard(const Node& node, SceneObject* owner);

template <class T>
struct FieldForm<std::vector<T>> {
  static void load(std::vector<T>& items, const Node& node, SceneObject* owner) {
    if (node.isScalar()) return load(items, expandWildcard(node, owner), owner);
    items.clear();
    for (const Node& item : node.list()) FieldForm<T>::load(items.emplace_back(), item, owner);
  }
  static void copy(std::vector<T>& to, const std::vector<T>& from) {
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) copyField(to[i], from[i]);
  }
  static Value read(const std::vector<T>& items) {
    Value::List list;
    for (const T& item : items) list.push_back(readField(item));
    return {std::in_place, std::move(list)};
  }
};

template <class T>
struct FieldForm<SharedList<T>> {
  using Items = FieldForm<std::vector<T>>;
  static void load(SharedList<T>& list, const Node& node, SceneObject* owner) { Items::load(*list, node, owner); }
  static void copy(SharedList<T>& to, const SharedList<T>& from) { Items::copy(*to, *from); }
  static Value read(const SharedList<T>& list) { return Items::read(*list); }
};

template <class T, class Order>
struct FieldForm<std::map<std::string, T, Order>> {
  using Map = std::map<std::string, T, Order>;
  static void load(Map& map, const Node& node, SceneObject* owner) {
    map.clear();
    for (const Node& entry : node.entries()) FieldForm<T>::load(map[entry.key()], entry, owner);
  }
  static void copy(Map& to, const Map& from) {
    to.clear();
    for (const auto& [key, item] : from) copyField(to[key], item);
  }
  static Value read(const Map& map) {
    Value::Map values;
    for (const auto& [key, item] : map) values.emplace(key, readField(item));
    return values;
  }
};

template <class T>
struct FieldForm<std::optional<T>> {
  static void load(std::optional<T>& value, const Node& node, SceneObject* owner) {
    if (node.isNothing()) return value.reset();
    FieldForm<T>::load(value.emplace(), node, owner);
  }
  static void copy(std::optional<T>& to, const std::optional<T>& from) {
    from ? copyField(to.emplace(), *from) : to.reset();
  }
  static Value read(const std::optional<T>& value) { return value ? readField(*value) : Value(); }
};

}  // namespace kelvard
