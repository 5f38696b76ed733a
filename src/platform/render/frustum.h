#pragma once

#include <array>

#include "platform/math/bounds.h"

namespace kelvard {

/// The space that a view can see.
class Frustum {
 public:
  explicit Frustum(const Mat4& worldToClip);

  /// May hold for a box that lies just beyond a corner.
  bool meets(const Bounds& box) const;
  bool meets(Vec3 center, float radius) const { return meets({center - radius, center + radius}); }

 private:
  std::array<Vec4, 6> planes_;  // facing inward
};

/// The box around a transformed box.
Bounds transformed(const Bounds& box, const Mat4& matrix);
inline float distanceTo(const Bounds& box, Vec3 point) { return distance(point, glm::clamp(point, box.min, box.max)); }

}  // namespace kelvard
