#pragma once

#include <string>
#include <type_traits>

#include "platform/scene/field_forms.h"

namespace kelvard {

template <class T>
const RecordType& recordType();

template <class T>
inline constexpr FieldKind kFieldKind{
    [](void* value, const Node& node, SceneObject* owner) { FieldForm<T>::load(*static_cast<T*>(value), node, owner); },
    [](void* to, const void* from) { copyField(*static_cast<T*>(to), *static_cast<const T*>(from)); },
    [](const void* value) { return readField(*static_cast<const T*>(value)); }};

template <class T>
inline constexpr Parameter kParameter{[](const Value& value) {
                                        if constexpr (OneOf<T, int, float, double>)
                                          return value.exactly<T>() ? 2 : int{value.number().has_value()};
                                        return value.as<T>() ? 2 : 0;
                                      },
                                      [](const Node& node, [[maybe_unused]] SceneObject* owner) -> Value {
                                        if constexpr (requires { &FieldForm<T>::load; }) {
                                          T value{};
                                          FieldForm<T>::load(value, node, owner);
                                          return value;
                                        }
                                        node.fail("content cannot give this method its argument");
                                      }};

/// The one description of a component, or of a plain record that is a field of one. It serves loading, copying,
/// checking, messages, delayed calls, events, RemoteCalls and playthroughs.
///
///     void Door::describe(Type<Door>& type) {
///       type.field("speed", &Door::speed).state("isOpen", &Door::isOpen);
///       type.method("Open", &Door::Open).remoteCall("_Open", &Door::_Open, Caller::Master);
///     }
template <class T>
class Type {
 public:
  using Description = std::conditional_t<std::is_base_of_v<Component, T>, ComponentType, RecordType>;

  explicit Type(Description& description) : description_(description) {}

  /// Set by content and copied with the object. `FieldForm` says which types can be; a `Ref`'s must be complete here.
  template <class Member, class Owner>
  Type& field(const char* name, Member Owner::*member) {
    return addField<Member>(name, member, true);
  }

  /// Changes at run time only; named so that playthroughs can look at it.
  template <class Member, class Owner>
  Type& state(const char* name, Member Owner::*member) {
    return addField<Member>(name, member, false);
  }

  /// Callable by name. If it gives a `TimedSequence`, that is started on the component. Overloads share a name.
  template <class Result, class Owner, class... Args>
  Type& method(const char* name, Result (Owner::*member)(Args...)) {
    return addMethod<Result (T::*)(Args...), Args...>(name, member, std::nullopt);
  }
  template <class Result, class Owner, class... Args>
  Type& method(const char* name, Result (Owner::*member)(Args...) const) {
    return addMethod<Result (T::*)(Args...) const, Args...>(name, member, std::nullopt);
  }

  /// A method that peers may call too, through the `NetworkView` on the component's object.
  template <class Result, class Owner, class... Args>
  Type& remoteCall(const char* name, Result (Owner::*member)(Args...), Caller caller) {
    return addMethod<Result (T::*)(Args...), Args...>(name, member, caller);
  }

  /// Takes over what a base component describes.
  template <class Base>
  Type& base() {
    static_assert(std::is_base_of_v<Component, Base> && std::is_base_of_v<Base, T>);
    Type<Base> inherited(description_);
    Base::describe(inherited);
    return *this;
  }

 private:
  template <class Member>
  Type& addField(const char* name, Member T::*member, bool stored) {
    description_.addField(name, kFieldKind<Member>, stored, MemberPointer(member), &locate<Member>);
    return *this;
  }

  template <class Member>
  static void* locate(void* owner, const MemberPointer& member) {
    using Erased = std::conditional_t<std::is_base_of_v<Component, T>, Component, T>;
    return &(static_cast<T*>(static_cast<Erased*>(owner))->*member.as<Member T::*>());
  }

  template <class Pointer, class... Args>
  Type& addMethod(const char* name, Pointer member, std::optional<Caller> caller) {
    static constexpr std::array<Parameter, sizeof...(Args)> kParameters{kParameter<std::decay_t<Args>>...};
    description_.addMethod(name, kParameters, caller, MemberPointer(member), &invoke<Pointer, std::decay_t<Args>...>);
    return *this;
  }

  template <class Pointer, class... Args>
  static TimedSequence invoke(Component& target, const MemberPointer& member, std::span<const Value> arguments) {
    const auto call = [&]<size_t... kIndex>(std::index_sequence<kIndex...>) {
      return (static_cast<T&>(target).*member.as<Pointer>())(*arguments[kIndex].as<Args>()...);
    };
    if constexpr (std::is_same_v<std::invoke_result_t<Pointer, T&, Args...>, TimedSequence>) {
      return call(std::index_sequence_for<Args...>());
    } else {
      call(std::index_sequence_for<Args...>());
      return {};
    }
  }

  Description& description_;
};

template <class T>
concept Described = requires(Type<T>& type) {
  T::describe(type);
};

/// A record is a map of its fields; those left out keep their values.
template <class T>
requires std::is_class_v<T> &&(!std::is_base_of_v<Component, T>)&&Described<T> struct FieldForm<T> {
  static void load(T& value, const Node& node, SceneObject* owner) { recordType<T>().load(&value, node, owner); }
  static void copy(T& to, const T& from) { recordType<T>().copy(&to, &from); }
  static Value read(const T& value) { return recordType<T>().read(&value); }
};

template <class T>
const RecordType& recordType() {
  static const RecordType kType = [] {
    RecordType description{plainName(typeid(T))};
    Type<T> type(description);
    T::describe(type);
    return description;
  }();
  return kType;
}

/// A step that `T` leaves alone still names `Component`'s own public method; an override has another type, or is
/// hidden.
template <class T>
constexpr uint8_t implementedSteps() {
  using Inherited = void (Component::*)();
  const bool physics = !requires { requires std::is_same_v<decltype(&T::onPhysicsStep), Inherited>; };
  const bool frame = !requires { requires std::is_same_v<decltype(&T::onFrame), Inherited>; };
  const bool after = !requires { requires std::is_same_v<decltype(&T::afterFrame), Inherited>; };
  const bool gui = !requires { requires std::is_same_v<decltype(&T::onGui), Inherited>; };
  return physics | frame << 1 | after << 2 | gui << 3;
}

/// Whether `T` answers any contact or trigger call, by the same test as `implementedSteps`.
template <class T>
constexpr bool feelsTouches() {
  using Inherited = void (Component::*)(const Collision&);
  using InheritedTrigger = void (Component::*)(Collider&);
  const bool collision = !requires { requires std::is_same_v<decltype(&T::onCollisionEnter), Inherited>; }
  || !requires { requires std::is_same_v<decltype(&T::onCollisionStay), Inherited>; }
  || !requires { requires std::is_same_v<decltype(&T::onCollisionExit), Inherited>; };
  const bool trigger = !requires { requires std::is_same_v<decltype(&T::onTriggerEnter), InheritedTrigger>; }
  || !requires { requires std::is_same_v<decltype(&T::onTriggerStay), InheritedTrigger>; }
  || !requires { requires std::is_same_v<decltype(&T::onTriggerExit), InheritedTrigger>; };
  return collision || trigger;
}

template <class T>
const ComponentType& componentType() {
  static const ComponentType kType = [] {
    ComponentType description{{plainName(typeid(T))}, ComponentType::newId()};
    description.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    description.steps = implementedSteps<T>();
    description.feelsTouches = feelsTouches<T>();
    description.wakesEarly = T::kWakesEarly;
    if constexpr (requires { T::instance.get().get(); }) {
      description.staticInstance = []() -> Component* { return T::instance.get().get(); };
    } else if constexpr (requires { T::Instance.get().get(); }) {
      description.staticInstance = []() -> Component* { return T::Instance.get().get(); };
    }
    if constexpr (Described<T>) {
      Type<T> type(description);
      T::describe(type);
    } else {
      static_assert(
          !requires { &T::describe; }, "give this type a describe of its own that calls type.base<Base>()");
    }
    return description;
  }();
  return kType;
}

}  // namespace kelvard
