#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/scene/timed_sequence.h"
#include "platform/scene/value.h"

// What `Type<T>` records about a component or a record, with the C++ types erased.

namespace kelvard {

class Component;
class Node;
class SceneObject;
struct ComponentType;
struct Field;

/// Who may send a RemoteCall to a method. The server vouches for the sender.
enum class Caller { Anyone, Owner, Master, OwnerOrMaster };

/// The stages of a frame that a component can take part in.
enum class Step { Physics, Frame, AfterFrame, Gui };
inline constexpr int kStepCount = 4;

/// A pointer to a member, of any class and type.
class MemberPointer {
 public:
  template <class Pointer>
  explicit MemberPointer(Pointer pointer) {
    static_assert(sizeof pointer <= sizeof bytes_);
    std::memcpy(bytes_.data(), &pointer, sizeof pointer);
  }
  template <class Pointer>
  Pointer as() const {
    Pointer pointer;
    std::memcpy(&pointer, bytes_.data(), sizeof pointer);
    return pointer;
  }

 private:
  std::array<std::byte, 16> bytes_{};
};

/// How the values of one C++ type are loaded, copied and looked at. See `FieldForm`.
struct FieldKind {
  void (*load)(void* value, const Node& node, SceneObject* owner);
  void (*copy)(void* to, const void* from);
  Value (*read)(const void* value);
};

struct Field {
  std::string name;
  const FieldKind* kind;
  /// False for state that only changes at run time: content cannot set it and copies start afresh.
  bool stored;
  MemberPointer member;
  /// `owner` is a `Component*` for a component, and the record itself for a record.
  using Locator = void* (*)(void* owner, const MemberPointer& member);
  Locator locate;

  void* in(const void* owner) const { return locate(const_cast<void*>(owner), member); }
};

struct Parameter {
  /// 0: the value does not fit; 1: it converts; 2: it is of this very type.
  int (*fit)(const Value& value);
  Value (*load)(const Node& node, SceneObject* owner);
};

struct Method {
  std::string name;
  std::span<const Parameter> parameters;
  /// Set when peers may call it.
  std::optional<Caller> remoteCaller;
  MemberPointer member;
  /// Gives the sequence to start, if the method is one.
  using Invoker = TimedSequence (*)(Component& target, const MemberPointer& member, std::span<const Value> arguments);
  Invoker invoke;

  /// Calls it with arguments that fit. A method that throws is logged as its component's fault.
  void call(Component& target, std::span<const Value> arguments) const;
};

struct RecordType {
  std::string name;
  std::vector<Field> fields;

  void addField(const char* fieldName, const FieldKind& kind, bool stored, MemberPointer member, Field::Locator locate);
  const Field* findField(std::string_view fieldName) const;
  /// Throws a `ContentError` for an unknown field or an unfit value.
  void load(void* record, const Node& node, SceneObject* owner) const;
  void copy(void* to, const void* from) const;
  Value read(const void* record) const;
};

struct ComponentType : RecordType {
  size_t id = 0;  // small and dense, for tables
  std::vector<Method> methods;
  std::unique_ptr<Component> (*create)() = nullptr;
  uint8_t steps = 0;  // one bit for each `Step` that it implements
  /// Whether it answers contacts or triggers; a touch that nobody answers need not be looked for.
  bool feelsTouches = false;
  bool wakesEarly = false;
  /// Set for a type with a static `instance` or `Instance`.
  Component* (*staticInstance)() = nullptr;

  void addMethod(const char* methodName, std::span<const Parameter> parameters, std::optional<Caller> remoteCaller,
                 MemberPointer member, Method::Invoker invoke);
  bool implements(Step step) const { return steps >> static_cast<int>(step) & 1; }
  /// The overload that these arguments fit best, or null.
  const Method* findMethod(std::string_view methodName, std::span<const Value> arguments) const;
  /// Like `findMethod`, among the methods that peers may call.
  const Method* findRemoteCall(std::string_view methodName, std::span<const Value> arguments) const;

  static size_t newId();
};

/// A class's name without its namespaces.
std::string plainName(const std::type_info& type);

/// Defined in "platform/scene/type.h".
template <class T>
const ComponentType& componentType();

}  // namespace kelvard
