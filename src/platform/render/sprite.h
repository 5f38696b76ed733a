#pragma once

#include <array>
#include <span>

#include "platform/content/model.h"

namespace kelvard {

/// How a particle, a trail or a glow mixes with what lies behind it.
struct SpriteLook {
  /// Without one, a soft dot.
  const Asset<Texture>* texture = nullptr;
  /// 0 covers, 1 adds its light.
  float glow = 0;
  /// Darkened by night, as smoke is and fire is not.
  bool lit = false;
};

/// A see-through quad in the world. The corners run bottom left, bottom right, top right, top left of its texture.
struct SpriteQuad {
  std::array<Vec3, 4> corners;
  Color bottomColor, topColor;
  SpriteLook look;
  /// The rows of the texture that it shows, 0..1 from the top.
  float bottomRow = 1, topRow = 0;

  /// `right` and `up` reach from the middle to the edges.
  static SpriteQuad around(Vec3 middle, Vec3 right, Vec3 up, Color color, SpriteLook look) {
    return {{middle - right - up, middle + right - up, middle + right + up, middle - right + up}, color, color, look};
  }
};

/// The colour at 0..1 along evenly spaced ones, of which there is at least one.
inline Color colorAlong(std::span<const Color> colors, float progress) {
  const float place = clamp01(progress) * static_cast<float>(colors.size() - 1);
  const auto index = static_cast<size_t>(place);
  return lerp(colors[index], colors[std::min(index + 1, colors.size() - 1)], place - static_cast<float>(index));
}

/// Where sprites are seen from.
struct Eye {
  Vec3 position;
  Quat rotation;
};

}  // namespace kelvard
