#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "bake/recipe/value.h"

namespace kelvard::baking {

/// Two neighbouring keys of a map such as `{0: a, 0.4: b, 1: c}`, and how far a time is from the one to the other.
struct KeySpan {
  Value from;
  Value to;
  float fraction = 0;
};

/// Before the first key and after the last, the value holds. Anything but a map is one key for all time.
KeySpan keysAround(const Value& keys, float time);

/// `[x, y, z]`, or `[x, z]` on the ground.
glm::vec3 readPoint(const Value& point);

struct Path {
  std::vector<glm::vec3> points;
  bool closed = false;

  /// The unit direction of travel through a point.
  glm::vec3 heading(size_t index) const;
};

/// The points, shaped by the `closed` and `curve` (pieces per stretch of a smooth curve through them) of `options`.
Path readPath(const Value& points, const Value& options);

}  // namespace kelvard::baking
