/*
 * Holds a 3D box that grows to fit what it is given, and a 2D rectangle.
 */
#pragma once

#include "platform/math/vector.h"

namespace kelvard {

/// An axis-aligned box; empty until it includes a point.
struct Bounds {
  // Inside out, so the first point becomes both corners and including an empty box changes
  // nothing.
  Vec3 min{kInfinity};
  Vec3 max{-kInfinity};

  bool empty() const { return min.x > max.x; }
  // An empty box gives NaN here, so ask `empty` first.
  Vec3 center() const { return (min + max) * 0.5f; }
  Vec3 size() const { return max - min; }
  bool contains(Vec3 point) const { return !empty() && glm::clamp(point, min, max) == point; }

  void include(Vec3 point) {
    min = glm::min(min, point);
    max = glm::max(max, point);
  }
  void include(const Bounds& other) {
    min = glm::min(min, other.min);
    max = glm::max(max, other.max);
  }
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  Vec2 center() const { return {x + width / 2, y + height / 2}; }
  Vec2 size() const { return {width, height}; }
  bool contains(Vec2 point) const {
    // The far edges are outside, so rectangles side by side never share a point.
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace kelvard
