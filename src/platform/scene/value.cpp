/*
 * Gives the variant-backed `Value` its text form, its numeric reading and its equality. Text comes
 * from visiting the variant with `TextOf`; numbers come from probing for int, float and double by
 * exact type, which `ValueForm` then narrows to the type a caller asks for.
 */
#include "platform/scene/value.h"

#include <fmt/format.h>

namespace kelvard {
namespace {

// `std::visit` needs a result for each alternative, so a type added to `Value::Variant` needs a
// text here too.
struct TextOf {
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(const std::string& text) const { return text; }
  std::string operator()(Vec2 v) const { return fmt::format("({}, {})", v.x, v.y); }
  std::string operator()(Vec3 v) const { return fmt::format("({}, {}, {})", v.x, v.y, v.z); }
  std::string operator()(Quat q) const { return (*this)(toEuler(q)); }
  std::string operator()(Color color) const { return "#" + color.hex(); }
  std::string operator()(PlayerNumber player) const { return fmt::format("player {}", player.number); }
  std::string operator()(const Ref<Entity>& ref) const { return ref ? "a reference" : ""; }
  std::string operator()(const Value::List& list) const { return fmt::format("a list of {}", list.size()); }
  std::string operator()(const Value::Map& map) const { return fmt::format("a map of {}", map.size()); }
  std::string operator()(OneOf<bool, int, float, double> auto plain) const { return fmt::to_string(plain); }
};

}  // namespace

Value::Value() = default;
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

// Lets a literal convert implicitly; by way of `string_view` it would take two user-defined
// conversions. `text` must not be null.
Value::Value(const char* text) : variant_(std::string(text)) {}
Value::Value(std::string_view text) : variant_(std::string(text)) {}

// A bool or a text is no number: `Value(true)` and `Value("12")` give nothing, `Value(3)` gives
// 3.0.
std::optional<double> Value::number() const {
  if (const auto* whole = exactly<int>()) return *whole;
  if (const auto* single = exactly<float>()) return *single;
  if (const auto* precise = exactly<double>()) return *precise;
  return {};
}

std::string Value::toText() const { return std::visit(TextOf(), variant_); }

// The alternatives must match as well: int 1 and float 1 differ, though `number()` is 1.0 for
// both.
bool Value::operator==(const Value& other) const { return variant_ == other.variant_; }

}  // namespace kelvard
