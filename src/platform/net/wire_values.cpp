/*
 * Translates game values into protocol data and back by visiting the variant that each side holds;
 * lists and maps recurse through the same overloads. `toStreamed` first makes the plain
 * translation and then replaces the items that have a shorter form. The way back does not undo
 * that: a shortened rotation returns as a normalized quaternion, and a shortened real number as an
 * int.
 */
#include "platform/net/wire_values.h"

#include <stdexcept>

namespace kelvard {
namespace {

// One overload for each kind of value: `std::visit` compiles only if every alternative of the
// variant is accepted, so a new alternative needs a case here.
struct Outgoing {
  wire::Datum operator()(OneOf<std::monostate, bool, int, float, double, std::string> auto same) const { return same; }
  wire::Datum operator()(const OneOf<Vec3, Quat, Value::List, Value::Map> auto& value) const { return toWire(value); }
  wire::Datum operator()(Vec2 vector) const { return wire::Float2{vector.x, vector.y}; }
  wire::Datum operator()(Color color) const { return wire::Rgba{{color.r, color.g, color.b, color.a}}; }
  wire::Datum operator()(PlayerNumber player) const { return wire::PlayerRef{player.number}; }
  wire::Datum operator()(const Ref<Entity>&) const {
    // The exception also abandons the list or map around the reference, so nothing of it is
    // converted.
    throw std::invalid_argument("a reference cannot be sent; send its view's id");
  }
};

struct Incoming {
  // A mark for an unchanged value reads as none here, just like a real none, so marks must be
  // filled in from the base before the conversion.
  Value operator()(OneOf<std::monostate, wire::Unchanged> auto) const { return {}; }
  Value operator()(OneOf<bool, int, float, double, std::string> auto same) const { return same; }
  Value operator()(const OneOf<wire::Float3, wire::Rotation, wire::Data, wire::Properties> auto& value) const {
    return {std::in_place, fromWire(value)};
  }
  Value operator()(wire::Float2 vector) const { return Vec2(vector[0], vector[1]); }
  Value operator()(wire::PlayerRef player) const { return PlayerNumber{player.number}; }
  Value operator()(wire::Rgba color) const {
    const auto [r, g, b, a] = color.channels;
    return Color{r, g, b, a};
  }
  Value operator()(wire::CoarseRotation rotation) const {
    const auto [x, y, z, w] = rotation.xyzw;
    // The steps are not divided by `kUnit`, as normalizing takes out any common factor. It also
    // evens out the length after the rounding.
    return normalized(Quat(w, x, y, z));
  }
};

wire::CoarseRotation coarsened(Quat rotation) {
  // Brings each part to between -1 and 1, so that no step is larger than `kUnit`.
  const Quat unit = normalized(rotation);
  const auto step = [](float part) { return static_cast<int16_t>(std::lround(part * wire::CoarseRotation::kUnit)); };
  return {{step(unit.x), step(unit.y), step(unit.z), step(unit.w)}};
}

/// A whole number takes a byte or two as such, against four or eight as a real one; the reader converts it back.
template <class Real>
std::optional<int> asWhole(Real number) {
  constexpr Real kExactUpTo = std::is_same_v<Real, float> ? Real(1 << 24) : Real(INT32_MAX);
  // The comparison is negated so that NaN fails it too. Within the limit the cast cannot overflow,
  // and the int converts back exactly: 3.0 becomes 3, while 3.5 stays a real number. Negative zero
  // loses its sign.
  if (!(std::abs(number) <= kExactUpTo) || number != std::trunc(number)) return {};
  return static_cast<int>(number);
}

}  // namespace

wire::Float3 toWire(Vec3 vector) { return {vector.x, vector.y, vector.z}; }
wire::Rotation toWire(Quat rotation) { return {{rotation.x, rotation.y, rotation.z, rotation.w}}; }
wire::Datum toWire(const Value& value) { return std::visit(Outgoing{}, value.variant()); }

wire::Data toWire(const Value::List& values) {
  wire::Data data;
  data.reserve(values.size());
  for (const Value& value : values) data.push_back(toWire(value));
  return data;
}

wire::Properties toWire(const Value::Map& values) {
  wire::Properties properties;
  for (const auto& [key, value] : values) properties.emplace(key, toWire(value));
  return properties;
}

wire::Data toStreamed(const Value::List& values) {
  wire::Data data = toWire(values);
  // Only the items of the outermost list are shortened; rotations and numbers inside nested lists
  // or maps keep their full form.
  for (size_t i = 0; i < values.size(); ++i) {
    const Value& value = values[i];
    std::optional<int> whole;
    if (const Quat* rotation = value.exactly<Quat>()) data[i] = coarsened(*rotation);
    if (const float* number = value.exactly<float>()) whole = asWhole(*number);
    if (const double* number = value.exactly<double>()) whole = asWhole(*number);
    if (whole) data[i] = *whole;
  }
  return data;
}

Vec3 fromWire(wire::Float3 vector) { return {vector[0], vector[1], vector[2]}; }

Quat fromWire(wire::Rotation rotation) {
  const auto [x, y, z, w] = rotation.xyzw;
  return Quat(w, x, y, z);
}

Value fromWire(const wire::Datum& datum) { return std::visit(Incoming{}, datum.variant()); }

Value::List fromWire(const wire::Data& data) {
  Value::List values;
  values.reserve(data.size());
  for (const wire::Datum& datum : data) values.push_back(fromWire(datum));
  return values;
}

Value::Map fromWire(const wire::Properties& properties) {
  Value::Map values;
  for (const auto& [key, datum] : properties) values.emplace(key, fromWire(datum));
  return values;
}

}  // namespace kelvard
