/*
 * Converts colours to and from hex text, and between sRGB and linear light.
 */
#include "platform/math/color.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>

namespace kelvard {

std::string Color::hex() const {
  // Clamping first keeps each channel to two digits; 0.5 becomes 127.5, which rounds to the even
  // 128, "80".
  const auto byte = [](float channel) { return roundToInt(clamp01(channel) * 255); };
  return fmt::format("{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b));
}

std::optional<Color> Color::parse(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return {};
  uint32_t bits = 0;
  const char* end = text.data() + text.size();
  // Parsing stops at the first character that is not a hex digit, so stopping early means bad
  // text.
  if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) return {};
  // Six digits gain an opaque alpha: FF8000 becomes FF8000FF, and the same shifts then serve both
  // lengths.
  if (text.size() == 7) bits = bits << 8 | 0xFF;
  const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xFF) / 255; };
  return Color{channel(24), channel(16), channel(8), channel(0)};
}

Vec4 toLinear(Color color) {
  const auto decode = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return {decode(color.r), decode(color.g), decode(color.b), color.a};
}

Color fromLinear(Vec4 light) {
  const auto encode = [](float v) { return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f; };
  return {encode(light.r), encode(light.g), encode(light.b), light.a};
}

}  // namespace kelvard
