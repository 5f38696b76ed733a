#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/rotation.h"
#include "platform/scene/ref.h"

namespace kelvard {

/// A player of a room, as an argument of a call.
struct PlayerNumber {
  int number = 0;
  bool operator==(const PlayerNumber&) const = default;
};

class Value;

/// How a C++ type travels as a `Value`: `static Value pack(const T&)` and `static std::optional<T> unpack(const
/// Value&)`. Specialise it to let a further type be an argument of calls by name.
template <class T>
struct ValueForm;

/// An argument of a message, an event or a RemoteCall, or a property of a room.
class Value {
 public:
  using List = std::vector<Value>;
  using Map = std::map<std::string, Value, std::less<>>;
  using Variant = std::variant<std::monostate, bool, int, float, double, std::string, Vec2, Vec3, Quat, Color,
                               PlayerNumber, Ref<Entity>, List, Map>;

  Value();
  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  Value(const char* text);
  Value(std::string_view text);
  template <class T>
  requires(!std::is_same_v<T, Value>) && requires { &ValueForm<T>::pack; }
  Value(const T& value) : Value(ValueForm<T>::pack(value)) {}
  template <class T>
  Value(std::in_place_t, T value) : variant_(std::in_place_type<T>, std::move(value)) {}

  bool isNone() const { return variant_.index() == 0; }
  /// The value if it is of exactly this alternative.
  template <class T>
  const T* exactly() const {
    return std::get_if<T>(&variant_);
  }
  /// Whole and real numbers convert; nothing else does.
  template <class T>
  std::optional<T> as() const {
    return ValueForm<T>::unpack(*this);
  }
  template <class T>
  T valueOr(T fallback) const {
    return as<T>().value_or(std::move(fallback));
  }
  std::optional<double> number() const;
  const Variant& variant() const { return variant_; }

  /// For logs and labels: a text as it is, a number in its shortest form, nothing for none.
  std::string toText() const;
  bool operator==(const Value& other) const;

 private:
  Variant variant_;
};

template <class T, class... Options>
concept OneOf = (std::is_same_v<T, Options> || ...);

template <OneOf<bool, std::string, Vec2, Vec3, Quat, Color, PlayerNumber, Value::Map> T>
struct ValueForm<T> {
  static Value pack(const T& value) { return {std::in_place, value}; }
  static std::optional<T> unpack(const Value& value) {
    const T* found = value.exactly<T>();
    return found ? std::optional<T>(*found) : std::nullopt;
  }
};

template <OneOf<int, float, double> T>
struct ValueForm<T> {
  static Value pack(T number) { return {std::in_place, number}; }
  static std::optional<T> unpack(const Value& value) {
    const std::optional<double> number = value.number();
    if (!number) return {};
    return std::is_same_v<T, int> ? static_cast<T>(toInt(*number)) : static_cast<T>(*number);
  }
};

template <class T>
requires std::is_enum_v<T>
struct ValueForm<T> {
  static Value pack(T value) { return {std::in_place, static_cast<int>(value)}; }
  static std::optional<T> unpack(const Value& value) {
    const int* number = value.exactly<int>();
    return number ? std::optional<T>(static_cast<T>(*number)) : std::nullopt;
  }
};

template <class T>
struct ValueForm<Ref<T>> {
  static Value pack(const Ref<T>& ref) { return {std::in_place, Ref<Entity>(ref.entity())}; }
  static std::optional<Ref<T>> unpack(const Value& value) {
    const auto* held = value.exactly<Ref<Entity>>();
    if (value.isNone() || (held && !*held)) return Ref<T>();
    T* target = held ? dynamic_cast<T*>(held->get()) : nullptr;
    return target ? std::optional<Ref<T>>(Ref<T>(target)) : std::nullopt;
  }
};

template <class T>
struct ValueForm<std::vector<T>> {
  static Value pack(const std::vector<T>& items) { return {std::in_place, Value::List(items.begin(), items.end())}; }
  static std::optional<std::vector<T>> unpack(const Value& value) {
    const auto* list = value.exactly<Value::List>();
    if (!list) return {};
    std::vector<T> items;
    for (const Value& entry : *list) {
      std::optional<T> item = entry.as<T>();
      if (!item) return {};
      items.push_back(std::move(*item));
    }
    return items;
  }
};

template <>
struct ValueForm<Value> {
  static std::optional<Value> unpack(const Value& value) { return std::optional<Value>(std::in_place, value); }
};

}  // namespace kelvard
