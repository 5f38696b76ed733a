/*
 * Takes six planes out of a view's matrix and tests boxes against them.
 */
#include "platform/render/frustum.h"

namespace kelvard {

Frustum::Frustum(const Mat4& worldToClip) {
  const Mat4 rows = glm::transpose(worldToClip);
  for (int axis = 0; axis < 3; ++axis) {
    // A visible point has -w <= x <= w in clip space, so w + x and w - x are both at least 0;
    // likewise for y and z.
    planes_[2 * axis] = rows[3] + rows[axis];
    planes_[2 * axis + 1] = rows[3] - rows[axis];
  }
}

bool Frustum::meets(const Bounds& box) const {
  if (box.empty()) return false;
  const Vec3 center = box.center(), half = box.size() * 0.5f;
  return std::all_of(planes_.begin(), planes_.end(), [&](const Vec4& plane) {
    // Measures the box's corner farthest along the normal. Only the sign counts, so the planes
    // need no normalizing.
    return dot(Vec3(plane), center) + dot(glm::abs(Vec3(plane)), half) + plane.w >= 0;
  });
}

Bounds transformed(const Bounds& box, const Mat4& matrix) {
  if (box.empty()) return box;
  const Vec3 center(matrix * Vec4(box.center(), 1));
  Vec3 half;
  for (int axis = 0; axis < 3; ++axis) half += glm::abs(Vec3(matrix[axis])) * (box.size()[axis] / 2);
  return {center - half, center + half};
}

}  // namespace kelvard
