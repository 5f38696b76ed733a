/*
 * Converts between keys and their names through one table whose positions are the enumerator
 * values, so a key added to the enum needs its name at the same place here.
 */
#include "platform/input/key.h"

#include <algorithm>
#include <array>

namespace kelvard {
namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Space", "Tab", "Return", "Escape", "Backspace", "Delete", "Home", "End",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "Mouse0", "Mouse1", "Mouse2"};
// clang-format on
static_assert(kNames.back() == "Mouse2", "one name for each key");

}  // namespace

std::string_view keyName(Key key) { return kNames.at(static_cast<std::size_t>(key)); }

// The match is exact, case included, and the position found is the key's value: "A" sits at 1,
// which is `Key::A`. "None" is found like the others and gives `Key::None`, not an empty result.
std::optional<Key> keyNamed(std::string_view name) {
  const auto found = std::ranges::find(kNames, name);
  if (found == kNames.end()) return std::nullopt;
  return static_cast<Key>(found - kNames.begin());
}

}  // namespace kelvard
