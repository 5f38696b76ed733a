#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/math/vector.h"

namespace kelvard {

/// sRGB with straight alpha, each 0..1. Content writes "#rrggbb", "#rrggbbaa" or a list of three or four numbers.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(Color other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
  bool operator==(const Color&) const = default;

  /// Six upper-case digits, as colour tags want them.
  std::string hex() const;
  static std::optional<Color> parse(std::string_view text);
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kRed{1, 0, 0, 1};
inline constexpr Color kGreen{0, 1, 0, 1};

constexpr Color lerp(Color from, Color to, float t) {
  return {lerp(from.r, to.r, t), lerp(from.g, to.g, t), lerp(from.b, to.b, t), lerp(from.a, to.a, t)};
}

/// Amounts of light, which can be added and multiplied; alpha stays as it is.
Vec4 toLinear(Color color);
Color fromLinear(Vec4 light);

}  // namespace kelvard
