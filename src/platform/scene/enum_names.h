#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

namespace kelvard {

/// The compiler spells a named enumerator as `Scope::Name` and any other value as `(Scope)7`.
template <auto kValue>
constexpr std::string_view enumeratorName() {
  std::string_view text = __PRETTY_FUNCTION__;
  text.remove_prefix(text.find("kValue = ") + 9);
  text = text.substr(0, text.find_first_of(";]"));
  const size_t start = text.find_last_of(":)");
  return text[start] == ')' ? std::string_view() : text.substr(start + 1);
}

/// How many values of an `enum class`, from 0, can be named. Specialise it for a longer enumeration.
template <class Enum>
inline constexpr int kNamedValues = 16;

/// The enumerators' names by value; empty where a value has none.
template <class Enum>
std::span<const std::string_view> enumNames() {
  static constexpr auto kNames = []<int... kValues>(std::integer_sequence<int, kValues...>) {
    return std::array{enumeratorName<static_cast<Enum>(kValues)>()...};
  }
  (std::make_integer_sequence<int, kNamedValues<Enum>>());
  return kNames;
}

}  // namespace kelvard
