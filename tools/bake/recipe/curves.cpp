/*
 * Reads paths and timed keys out of recipe values. readPath() collects the corners and, if asked,
 * replaces them by samples of a smooth curve. Sampling and heading() both reach past the ends
 * through pointAt(), which wraps a closed path and holds the end point of an open one.
 * keysAround() stands apart and finds the two keys to blend for a time.
 */
#include "bake/recipe/curves.h"

#include <algorithm>
#include <glm/gtx/spline.hpp>

#include "bake/recipe/expression.h"

namespace kelvard::baking {
namespace {

glm::vec3 pointAt(const Path& path, int index) {
  const int count = static_cast<int>(path.points.size());
  return path.points[path.closed ? (index + count) % count : std::clamp(index, 0, count - 1)];
}

Path curved(const Path& corners, int pieces) {
  Path path{.closed = corners.closed};
  const int stretches = static_cast<int>(corners.points.size()) - !corners.closed;
  // An open path gets one more sample for its last corner: three corners in 4 pieces give 9
  // points, or 12 when closed.
  for (int step = 0; step < stretches * pieces + !corners.closed; ++step) {
    const int i = step / pieces;
    path.points.push_back(glm::catmullRom(pointAt(corners, i - 1), pointAt(corners, i), pointAt(corners, i + 1),
                                          pointAt(corners, i + 2), static_cast<float>(step % pieces) / pieces));
  }
  return path;
}

}  // namespace

KeySpan keysAround(const Value& keys, float time) {
  if (!keys.isMap()) return {keys, keys};
  if (keys.size() == 0) keys.fail("expected at least one key");
  const auto names = keys.keys();
  float before = static_cast<float>(evaluate(names[0], keys));
  for (size_t i = 1; i < names.size(); ++i) {
    const float after = static_cast<float>(evaluate(names[i], keys));
    if (after <= before) keys.fail("the times of keys must rise");
    // Keys 0, 0.4 and 1 at time 0.7 give the last two and a fraction of 0.5. The max() holds the
    // first value before the first key.
    if (time < after) return {keys[names[i - 1]], keys[names[i]], std::max((time - before) / (after - before), 0.0f)};
    before = after;
  }
  return {keys[names.back()], keys[names.back()]};
}

glm::vec3 readPoint(const Value& point) {
  return point.size() == 2 ? glm::vec3(point.at(0).number(), 0, point.at(1).number()) : point.vec3();
}

glm::vec3 Path::heading(size_t index) const {
  const auto direction = [&](int from) {
    const glm::vec3 step = pointAt(*this, from + 1) - pointAt(*this, from);
    return step == glm::vec3(0) ? step : glm::normalize(step);
  };
  const glm::vec3 onward = direction(static_cast<int>(index));
  // At an open end one of the two directions is zero and the other decides. At a full reversal
  // they cancel, and the way onward is taken.
  const glm::vec3 sum = direction(static_cast<int>(index) - 1) + onward;
  return glm::length(sum) < 1e-4f ? onward : glm::normalize(sum);
}

Path readPath(const Value& points, const Value& options) {
  Path path{.closed = options["closed"].flag()};
  for (const Value& point : points.items()) path.points.push_back(readPoint(point));
  if (path.points.size() < 2) points.fail("a path needs at least two points");
  if (std::ranges::adjacent_find(path.points) != path.points.end()) points.fail("a path repeats a point");
  return options.has("curve") ? curved(path, options["curve"].count(1, 200)) : path;
}

}  // namespace kelvard::baking
