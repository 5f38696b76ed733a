/*
 * Measures the gap between a facet and a capsule, sweeps a capsule until that gap closes, and
 * meets rays with triangles. nearestOn() tries the flat of a triangle first and falls back on its
 * edges, while a round facet has just one segment to measure. sweepAgainst() repeats that
 * measurement at each step, so its result is only as exact as the normals and distances found
 * there.
 */
#include "platform/physics/geometry/facet.h"

namespace kelvard {
namespace {

constexpr float kTiny = 1e-10f;

struct PointPair {
  Vec3 onFacet, onAxis;
  float distanceSquared = kInfinity;

  void consider(Vec3 facetPoint, Vec3 axisPoint) {
    const float candidate = lengthSquared(axisPoint - facetPoint);
    if (candidate < distanceSquared) *this = {facetPoint, axisPoint, candidate};
  }
};

/// The share of a segment at which it is nearest to a point.
float nearestShare(Vec3 start, Vec3 span, Vec3 point) {
  const float squared = lengthSquared(span);
  // A segment without length, such as a sphere's axis, counts as its start, which avoids a
  // division by zero.
  return squared > kTiny ? clamp01(dot(point - start, span) / squared) : 0;
}

// Finds where the endless lines come closest, then the axis point nearest to that, then the edge
// point nearest to the axis point. For an edge from (0, 0, 0) to (4, 0, 0) and an axis from (1, 1,
// -1) to (1, 1, 1), linesMeet is 16 / 64 = 0.25, which leads to (1, 1, 0) and (1, 0, 0). Parallel
// lines start from share 0.
void considerEdge(PointPair& nearest, Vec3 from, Vec3 to, const CapsuleVolume& capsule) {
  const Vec3 edge = to - from;
  const Vec3 axis = capsule.end2 - capsule.end1;
  const Vec3 across = cross(edge, axis);
  const float skew = lengthSquared(across);
  const float linesMeet = skew > kTiny ? clamp01(dot(cross(capsule.end1 - from, axis), across) / skew) : 0;
  const Vec3 onAxis = capsule.end1 + axis * nearestShare(capsule.end1, axis, from + edge * linesMeet);
  nearest.consider(from + edge * nearestShare(from, edge, onAxis), onAxis);
}

bool liesOver(const Facet& facet, Vec3 point) {
  const auto inside = [&](Vec3 from, Vec3 to) { return dot(cross(to - from, point - from), facet.normal) >= 0; };
  return inside(facet.a, facet.b) && inside(facet.b, facet.c) && inside(facet.c, facet.a);
}

/// Nothing if the nearest point lies on the rim.
std::optional<SurfacePoint> nearestOnFace(const Facet& facet, const CapsuleVolume& capsule) {
  const float height1 = dot(capsule.end1 - facet.a, facet.normal);
  const float height2 = dot(capsule.end2 - facet.a, facet.normal);
  const bool crosses = height1 * height2 < 0;
  // Heights of 3 and -1 cross the plane at share 3 / 4. Without a crossing, the end nearer to the
  // plane counts, or the first if both are level.
  const float share = crosses ? height1 / (height1 - height2) : std::abs(height1) <= std::abs(height2) ? 0 : 1;
  const Vec3 onAxis = lerp(capsule.end1, capsule.end2, share);
  // When this point is off the triangle, the capsule is nearest to the rim, which the caller then
  // measures.
  if (!liesOver(facet, onAxis)) return {};
  const float height = crosses ? 0 : lerp(height1, height2, share);
  return SurfacePoint{std::abs(height) - capsule.radius, onAxis - facet.normal * height, facet.normal * signOf(height)};
}

}  // namespace

Facet Facet::triangle(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 area = cross(b - a, c - a);
  // A triangle without area gets a zero normal instead of NaN, and nearestOn() then looks at its
  // edges alone.
  return {a, b, c, lengthSquared(area) > 0 ? glm::normalize(area) : Vec3()};
}

SurfacePoint nearestOn(const Facet& facet, const CapsuleVolume& capsule) {
  if (facet.normal != Vec3()) {
    if (const auto onFace = nearestOnFace(facet, capsule)) return *onFace;
  }
  PointPair nearest;
  considerEdge(nearest, facet.a, facet.b, capsule);
  if (!facet.isRound()) {
    considerEdge(nearest, facet.b, facet.c, capsule);
    considerEdge(nearest, facet.c, facet.a, capsule);
  }
  const float apart = std::sqrt(nearest.distanceSquared);
  const Vec3 fallback = facet.isRound() ? kRight : facet.normal;
  // Where the lines touch, their difference gives no usable direction, so a fixed one stands in.
  const Vec3 normal = apart > 1e-5f ? (nearest.onAxis - nearest.onFacet) / apart : fallback;
  return {apart - capsule.radius - facet.radius, nearest.onFacet + normal * facet.radius, normal};
}

std::optional<SurfacePoint> sweepAgainst(const Facet& facet, const CapsuleVolume& capsule, Vec3 direction,
                                         float maxDistance) {
  // The gap between two convex things is a convex function of the way travelled, so Newton's steps never overshoot.
  constexpr int kMaxSteps = 24;
  constexpr float kTouching = 2e-4f;
  constexpr float kGrazing = 1e-4f;
  float travelled = 0;
  for (int step = 0;; ++step) {
    const SurfacePoint nearest = nearestOn(facet, capsule.moved(direction * travelled));
    const float approach = -dot(direction, nearest.normal);
    // The capsule moves away or slides along, so it will not press in. This also lets an
    // overlapping one leave.
    if (approach < kGrazing) return {};
    if (nearest.distance < kTouching || step == kMaxSteps)
      return SurfacePoint{travelled, nearest.point, nearest.normal};
    // The gap shrinks by `approach` per metre: a gap of 2 at a rate of 0.5 allows a move of 4. The
    // direction must have unit length for this.
    travelled += nearest.distance / approach;
    if (travelled > maxDistance) return {};
  }
}

std::optional<float> rayMeetsTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c) {
  // Neighbours overlap by this share, so that no ray slips through between them.
  constexpr float kSeam = 1e-5f;
  const Vec3 area = cross(b - a, c - a);
  const float facing = -dot(ray.direction, area);
  const float height = dot(ray.origin - a, area);
  // Rejects triangles seen from behind, edge-on or without area, and those whose plane the ray
  // starts behind.
  if (facing <= 0 || height < 0) return {};
  const Vec3 moment = cross(ray.origin - a, ray.direction);
  const float u = dot(c - a, moment) / facing;
  const float v = -dot(b - a, moment) / facing;
  if (u < -kSeam || v < -kSeam || u + v > 1 + kSeam) return {};
  // The length of `area` is in both values and cancels out. A direction half as long doubles the
  // result, which scaled meshes rely on.
  return height / facing;
}

}  // namespace kelvard
