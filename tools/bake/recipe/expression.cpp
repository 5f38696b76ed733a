/*
 * Computes the value of an arithmetic text in one pass, without building a tree. The levels call
 * one another from the loosest, logic(), down to operand(), and what has been read is cut off the
 * front of `rest_`, so calls must follow the order of the text. A bracket or an argument starts
 * again at logic(). Names are looked up through the scope of the source value, which also reports
 * faults together with the whole text.
 */
#include "bake/recipe/expression.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "bake/recipe/noise.h"
#include "bake/recipe/value.h"

namespace kelvard::baking {
namespace {

using Arguments = std::array<double, 3>;

struct Function {
  std::string_view name;
  size_t arity;
  double (*apply)(const Arguments&);
};

// Rises from 0 at the second argument to 1 at the third: ramp(3; 2; 6) is 0.25. With the bounds
// swapped it falls.
double ramp(const Arguments& a) { return std::clamp((a[0] - a[1]) / (a[2] - a[1]), 0.0, 1.0); }

// Angles go in and come out in degrees. `noise` has a fixed seed, so a point gives the same value
// in each recipe.
constexpr Function kFunctions[] = {
    {"sin", 1, [](const Arguments& a) { return std::sin(glm::radians(a[0])); }},
    {"cos", 1, [](const Arguments& a) { return std::cos(glm::radians(a[0])); }},
    {"tan", 1, [](const Arguments& a) { return std::tan(glm::radians(a[0])); }},
    {"atan", 2, [](const Arguments& a) { return glm::degrees(std::atan2(a[0], a[1])); }},
    {"abs", 1, [](const Arguments& a) { return std::abs(a[0]); }},
    {"sqrt", 1, [](const Arguments& a) { return std::sqrt(a[0]); }},
    {"exp", 1, [](const Arguments& a) { return std::exp(a[0]); }},
    {"floor", 1, [](const Arguments& a) { return std::floor(a[0]); }},
    {"round", 1, [](const Arguments& a) { return std::round(a[0]); }},
    {"fract", 1, [](const Arguments& a) { return a[0] - std::floor(a[0]); }},
    {"min", 2, [](const Arguments& a) { return std::min(a[0], a[1]); }},
    {"max", 2, [](const Arguments& a) { return std::max(a[0], a[1]); }},
    {"hypot", 2, [](const Arguments& a) { return std::hypot(a[0], a[1]); }},
    {"clamp", 3, [](const Arguments& a) { return std::min(std::max(a[0], a[1]), a[2]); }},
    {"mix", 3, [](const Arguments& a) { return a[0] + (a[1] - a[0]) * a[2]; }},
    {"if", 3, [](const Arguments& a) { return a[0] != 0 ? a[1] : a[2]; }},
    {"ramp", 3, ramp},
    {"ease", 3, [](const Arguments& a) { return glm::smoothstep(0.0, 1.0, ramp(a)); }},
    {"noise", 2,
     [](const Arguments& a) -> double {
       return layeredNoise({a[0], a[1]}, glm::ivec2(4096), 3, 0);
     }},
};

/// A recursive descent that computes as it reads, one method for each level of precedence.
class Evaluator {
 public:
  Evaluator(std::string_view text, const Value& source) : text_(text), rest_(text), source_(source) {}

  double whole() {
    const double result = logic();
    if (!accept("") || !rest_.empty()) fail(fmt::format("unexpected '{}'", rest_));
    if (!std::isfinite(result)) fail("the result is not a finite number");
    return result;
  }

 private:
  double logic() {
    double left = comparison();
    while (true) {
      if (accept("and ")) {
        // The right side is computed first, even where `left` has settled the result, because
        // reading it is what moves past its text. `and` and `or` bind equally, from left to right:
        // `1 or 0 and 0` is 0.
        left = comparison() != 0 && left != 0;
      } else if (accept("or ")) {
        left = comparison() != 0 || left != 0;
      } else {
        return left;
      }
    }
  }

  double comparison() {
    if (accept("not ")) return comparison() == 0;
    const double left = range();
    if (accept("<=")) return left <= range();
    if (accept(">=")) return left >= range();
    if (accept("==")) return left == range();
    if (accept("!=")) return left != range();
    if (accept("<")) return left < range();
    if (accept(">")) return left > range();
    return left;
  }

  double range() {
    const double low = sum();
    if (!accept("..")) return low;
    // The length of the text still unread tells apart the ranges of one expression: in `(0..1) +
    // (0..1)` it is 11, then 2. Text added at the end thus changes the draw.
    const double draw = chance(source_.seed(), rest_.size());
    return low + (sum() - low) * draw;
  }

  double sum() {
    double left = product();
    while (const char sign = acceptOneOf("+-")) left += sign == '+' ? product() : -product();
    return left;
  }

  double product() {
    double left = power();
    while (const char sign = acceptOneOf("*/%")) {
      const double right = power();
      // `%` rounds the quotient down, so -1 % 4 is 3 and values below zero still wrap.
      left = sign == '*' ? left * right : sign == '/' ? left / right : left - right * std::floor(left / right);
    }
    return left;
  }

  double power() {
    // The minus takes in the power, so -2^2 is -4. The exponent calls power() again, which allows
    // 2^-1 and makes 2^3^2 equal 512.
    if (accept("-")) return -power();
    const double base = operand();
    return accept("^") ? std::pow(base, power()) : base;
  }

  double operand() {
    if (accept("(")) return closed(logic());
    accept("$");
    if (rest_.empty() || !std::isalpha(static_cast<unsigned char>(rest_[0]))) return literal();
    const std::string_view word = name();
    return accept("(") ? call(word) : variable(word);
  }

  double literal() {
    // Cuts at `..`, since from_chars() would read the first dot of `0..1` as a decimal point.
    const std::string_view digits = rest_.substr(0, rest_.find(".."));
    double number = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc()) fail("expected a number");
    rest_.remove_prefix(stop - digits.data());
    return number;
  }

  double call(std::string_view word) {
    const auto function = std::ranges::find(kFunctions, word, &Function::name);
    if (function == std::end(kFunctions)) fail(fmt::format("unknown function '{}'", word));
    Arguments arguments{};
    for (size_t i = 0; i < function->arity; ++i) {
      if (i > 0 && !acceptOneOf(";,"))
        fail(fmt::format("'{}' takes {} arguments, parted by ';'", word, function->arity));
      // Computes the branch that `if` passes over as well: an unknown name there fails, but 1/0 is
      // let through, as only the final result must be finite.
      arguments[i] = logic();
    }
    return closed(function->apply(arguments));
  }

  double variable(std::string_view word) {
    // A variable of the scope hides a probe entry of the same name, and both hide `true` and
    // `false`.
    if (const Value value = source_.scope().find(word)) return component(value).number();
    if (const Probe* probe = source_.scope().probe) {
      const auto found = std::ranges::find(*probe, word, &Probe::value_type::first);
      if (found != probe->end()) return found->second;
    }
    if (word == "true" || word == "false") return word == "true";
    fail(fmt::format("unknown variable '{}'", word));
  }

  /// Follows `size.x`, `row.3` or `house.width` into a list or map.
  Value component(const Value& value) {
    if (rest_.starts_with("..") || !rest_.starts_with('.')) return value;
    rest_.remove_prefix(1);
    const std::string_view key = name();
    if (value.isMap()) return component(value[key]);
    // x, y and z stand at 10, 11 and 12 so that index % 10 makes them 0, 1 and 2. A scalar takes
    // such a suffix too and gives itself: with a size of 2, `size.x` is 2.
    const size_t index = key.size() == 1 ? std::string_view("0123456789xyz").find(key) : key.npos;
    if (index == key.npos) fail(fmt::format("a list has no '{}'", key));
    return value.isList() ? component(value.at(index % 10)) : value;
  }

  std::string_view name() {
    const size_t length =
        std::ranges::find_if_not(rest_, [](unsigned char c) { return std::isalnum(c); }) - rest_.begin();
    return std::exchange(rest_, rest_.substr(length)).substr(0, length);
  }

  double closed(double result) {
    if (!accept(")")) fail("expected ')'");
    return result;
  }

  // Skips spaces even when the token is absent. operand() relies on this before it looks at the
  // next character, and whole() to drop trailing spaces.
  bool accept(std::string_view token) {
    while (rest_.starts_with(' ')) rest_.remove_prefix(1);
    if (!rest_.starts_with(token)) return false;
    rest_.remove_prefix(token.size());
    return true;
  }

  char acceptOneOf(std::string_view signs) {
    const auto found = std::ranges::find_if(signs, [&](const char& sign) { return accept({&sign, 1}); });
    return found == signs.end() ? '\0' : *found;
  }

  [[noreturn]] void fail(std::string_view cause) const { source_.fail(fmt::format("{} in '{}'", cause, text_)); }

  std::string_view text_;
  std::string_view rest_;
  const Value& source_;
};

}  // namespace

double evaluate(std::string_view text, const Value& source) { return Evaluator(text, source).whole(); }

}  // namespace kelvard::baking
