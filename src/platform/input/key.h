#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvard {

/// A key or a mouse button. Letters, digits, function keys and mouse buttons are each one unbroken run.
// clang-format off
enum class Key : std::uint8_t {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Tab, Return, Escape, Backspace, Delete, Home, End,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Mouse0, Mouse1, Mouse2,  // left, right, middle
};
// clang-format on

inline constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Mouse2) + 1;

/// The key `steps` places after `first` in its run: `keyAfter(Key::Digit1, slot)`.
constexpr Key keyAfter(Key first, int steps) { return static_cast<Key>(static_cast<int>(first) + steps); }
constexpr bool isMouseButton(Key key) { return key >= Key::Mouse0; }

/// The enumerator's name, except that a digit is just "1".
std::string_view keyName(Key key);
std::optional<Key> keyNamed(std::string_view name);

}  // namespace kelvard
