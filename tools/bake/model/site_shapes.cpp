/*
 * Builds walls, tubes, sweeps and terrain. A wall is split into a grid of rectangles, and those
 * outside its holes are given faces directly. Tubes and sweeps carry a profile along a path as a
 * row of rings, while terrain lays out its rows of points itself; a shared skinning step then
 * joins neighbouring rings or rows. Solids have their ends shut, whereas terrain and open sweeps
 * stay bare sheets.
 */
#include <algorithm>
#include <numbers>

#include "bake/model/rings.h"
#include "bake/model/shapes.h"
#include "bake/recipe/curves.h"

namespace kelvard::baking {
namespace {

/// A wall cut into cells along the edges of its holes.
class WallGrid {
 public:
  WallGrid(glm::vec3 size, const Value& holes) : half_(size / 2.0f), xs_{-half_.x, half_.x}, ys_{-half_.y, half_.y} {
    for (const Value& hole : holes.items()) cut(hole);
    // Sorting comes first, since `b - a` is only a gap between neighbours in rising order. Merging
    // lines closer than 1e-4 avoids sliver cells where the edges of holes nearly meet.
    for (std::vector<float>* lines : {&xs_, &ys_}) {
      std::ranges::sort(*lines);
      lines->erase(std::unique(lines->begin(), lines->end(), [](float a, float b) { return b - a < 1e-4f; }),
                   lines->end());
    }
  }

  Faces faces() const {
    Faces faces;
    for (size_t x = 0; x + 1 < xs_.size(); ++x) {
      for (size_t y = 0; y + 1 < ys_.size(); ++y) {
        if (isFilled(x, y)) addCell(faces, x, y);
      }
    }
    return faces;
  }

 private:
  /// A hole is [x of its middle, height of its sill, width, height].
  void cut(const Value& hole) {
    // Sills are measured from the foot of the wall, but y = 0 is its middle: in a wall 3 high, a
    // sill at 1 lies at y = -0.5. Clamping lets a hole run out through the wall's edge without
    // widening the grid.
    const glm::vec2 sill(hole.at(0).number(), hole.at(1).number() - half_.y), limit(half_);
    const glm::vec2 size(hole.at(2).positive(), hole.at(3).positive());
    const glm::vec2 low = glm::clamp(sill - glm::vec2(size.x / 2, 0), -limit, limit);
    const glm::vec2 high = glm::clamp(sill + glm::vec2(size.x / 2, size.y), -limit, limit);
    holes_.emplace_back(low, high);
    xs_.insert(xs_.end(), {low.x, high.x});
    ys_.insert(ys_.end(), {low.y, high.y});
  }

  bool isFilled(size_t x, size_t y) const {
    // Callers pass `x - 1` and `y - 1` even for 0. The unsigned value then wraps to the largest
    // number and fails this test, so the space beyond the wall counts as empty.
    if (x >= xs_.size() - 1 || y >= ys_.size() - 1) return false;
    const glm::vec2 middle((xs_[x] + xs_[x + 1]) / 2, (ys_[y] + ys_[y + 1]) / 2);
    return std::ranges::none_of(
        holes_, [&](glm::vec4 h) { return middle.x > h.x && middle.y > h.y && middle.x < h.z && middle.y < h.w; });
  }

  void addCell(Faces& faces, size_t x, size_t y) const {
    const float l = xs_[x], r = xs_[x + 1], b = ys_[y], t = ys_[y + 1], z = half_.z;
    addFace(faces, {{l, b, z}, {r, b, z}, {r, t, z}, {l, t, z}});
    addFace(faces, {{l, b, -z}, {l, t, -z}, {r, t, -z}, {r, b, -z}});
    // Edge faces appear only next to empty space. They line the holes and the wall's rim, and none
    // are left inside between two filled cells.
    if (!isFilled(x - 1, y)) addFace(faces, {{l, b, -z}, {l, b, z}, {l, t, z}, {l, t, -z}});
    if (!isFilled(x + 1, y)) addFace(faces, {{r, b, -z}, {r, t, -z}, {r, t, z}, {r, b, z}});
    if (!isFilled(x, y - 1)) addFace(faces, {{l, b, -z}, {r, b, -z}, {r, b, z}, {l, b, z}});
    if (!isFilled(x, y + 1)) addFace(faces, {{l, t, -z}, {l, t, z}, {r, t, z}, {r, t, -z}});
  }

  // Must stay declared before the grid lines, whose initialisers read it.
  glm::vec3 half_;
  std::vector<float> xs_, ys_;
  std::vector<glm::vec4> holes_;  ///< Lower left and upper right corners.
};

/// Widens a profile at a corner, so that the stretches on both sides keep their width.
glm::vec3 mitre(const Path& path, size_t index, glm::vec3 offset) {
  if (!path.closed && (index == 0 || index + 1 == path.points.size())) return offset;
  const glm::vec3 onward = glm::normalize(path.points[(index + 1) % path.points.size()] - path.points[index]);
  const float cosine = glm::dot(onward, path.heading(index));
  if (cosine > 0.9999f) return offset;
  const glm::vec3 bend = glm::normalize(onward - path.heading(index) * cosine);
  // Only the part of the offset that lies along the bend is stretched, by 1 / cosine. Where the
  // heading halves a right angle, the cosine is 0.71 and the stretch 1.41. The floor of 0.4 limits
  // it to 2.5 at sharp turns.
  return offset + bend * glm::dot(offset, bend) * (1 / std::max(cosine, 0.4f) - 1);
}

/// Rings along a path. `upright` keeps the profile's x level, as a road needs; otherwise it twists as little as can be.
std::vector<Ring> carry(const Path& path, bool upright, const std::function<Outline(float)>& profileAt) {
  std::vector<Ring> rings;
  glm::vec3 up = std::abs(path.heading(0).y) > 0.99f ? glm::vec3(0, 0, -1) : glm::vec3(0, 1, 0);
  for (size_t i = 0; i < path.points.size(); ++i) {
    const glm::vec3 heading = path.heading(i);
    // On a nearly vertical stretch the last `up` is kept, because the cross product with the y
    // axis would all but vanish. Without `upright`, each ring starts from the `up` of the one
    // before, which keeps the twist small.
    if (upright && std::abs(heading.y) < 0.99f) up = {0, 1, 0};
    const glm::vec3 right = glm::normalize(glm::cross(up, heading));
    up = glm::cross(heading, right);
    Ring& ring = rings.emplace_back();
    for (const glm::vec2& point : profileAt(static_cast<float>(i) / (path.points.size() - 1))) {
      ring.push_back(path.points[i] + mitre(path, i, right * point.x + up * point.y));
    }
  }
  if (path.closed) rings.push_back(rings.front());
  return rings;
}

}  // namespace

Faces wallFaces(const Value& part, Detail) { return WallGrid(part["wall"].vec3(), part["holes"]).faces(); }

Faces tubeFaces(const Value& part, Detail) {
  const glm::vec2 radius = part["radius"].vec2();
  const int sides = part["sides"].count(3, 64, 6);
  return solidFromRings(carry(readPath(part["tube"], part), false, [&](float progress) {
    Outline circle;
    for (int i = 0; i < sides; ++i) {
      const float angle = (2 * i + 1) * std::numbers::pi_v<float> / sides;
      circle.push_back(glm::mix(radius.x, radius.y, progress) * glm::vec2(std::sin(angle), std::cos(angle)));
    }
    return circle;
  }));
}

Faces sweepFaces(const Value& part, Detail) {
  Outline profile;
  for (const Value& point : part["profile"].items()) profile.push_back(point.vec2());
  if (profile.size() < 2) part.fail("a sweep needs a 'profile' of at least two points");
  const std::vector<Ring> rings = carry(readPath(part["sweep"], part), true, [&](float) { return profile; });
  // Two points enclose no area, so such a profile defaults to an open ribbon; longer ones default
  // to a solid.
  return part["open"].flag(profile.size() == 2) ? skinRings(rings, false) : solidFromRings(rings);
}

Faces terrainFaces(const Value& part, Detail) {
  const glm::vec2 size = part["terrain"].vec2();
  const glm::ivec2 cells = glm::clamp(part["cells"].vec2(glm::vec2(32)), 1.0f, 512.0f);
  Probe probe;
  // `height` reads x and z through the pointer to `probe`, so `probe` must outlive it and be set
  // before each reading.
  const Value height = part.probed(&probe)["height"];
  std::vector<Ring> rows(cells.y + 1);
  for (int z = 0; z <= cells.y; ++z) {
    for (int x = 0; x <= cells.x; ++x) {
      const glm::vec2 spot = (glm::vec2(x, z) / glm::vec2(cells) - 0.5f) * size;
      probe = {{"x", spot.x}, {"z", spot.y}};
      rows[z].emplace_back(spot.x, height.number(0), spot.y);
    }
  }
  return skinRings(rows, false);
}

}  // namespace kelvard::baking
