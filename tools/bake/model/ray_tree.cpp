/*
 * Finds the nearest triangle along a ray. trianglesOf flattens a model into triangles, the
 * constructor sorts them into a tree of boxes by calling grow recursively, and cast walks that
 * tree, skipping boxes that the ray misses. The tree reorders the triangles in place, so that a
 * leaf is just a range of them.
 */
#include "bake/model/ray_tree.h"

#include <algorithm>

namespace kelvard::baking {
namespace {

constexpr int kLeafSize = 4;

glm::vec3 centreOf(const Triangle& t) { return t.corner + (t.firstEdge + t.secondEdge) / 3.0f; }

float spanOf(const Triangle& t) { return std::max(glm::length(t.firstEdge), glm::length(t.secondEdge)); }

// The ray is inside the box from its last entry into a pair of planes to its first exit from one.
// With the box at 2 to 4 along the ray it passes for a reach of 5 but not of 1. The factor
// forgives rounding, which matters for boxes as flat as a wall.
bool touches(const Bounds& box, glm::vec3 origin, glm::vec3 inverseDirection, float reach) {
  const glm::vec3 a = (box.low - origin) * inverseDirection, b = (box.high - origin) * inverseDirection;
  const glm::vec3 enter = glm::min(a, b), leave = glm::max(a, b);
  return std::max(std::max(enter.x, enter.y), std::max(enter.z, 0.0f)) <=
         std::min(std::min(leave.x, leave.y), std::min(leave.z, reach)) * 1.00001f;
}

std::optional<RayTree::Hit> intersect(const Triangle& t, glm::vec3 origin, glm::vec3 direction) {
  constexpr float kSlack = 1e-5f;  // No ray slips between two triangles.
  const glm::vec3 p = glm::cross(direction, t.secondEdge), offset = origin - t.corner;
  const float determinant = glm::dot(t.firstEdge, p);
  const float u = glm::dot(offset, p) / determinant;
  // A ray parallel to the triangle has a determinant of 0, which makes `u` infinite or NaN; the
  // negated test turns down both.
  if (!(u >= -kSlack && u <= 1 + kSlack)) return std::nullopt;
  const glm::vec3 q = glm::cross(offset, t.firstEdge);
  const float v = glm::dot(direction, q) / determinant, distance = glm::dot(t.secondEdge, q) / determinant;
  if (v < -kSlack || u + v > 1 + kSlack || distance <= 0) return std::nullopt;
  // The determinant is negative when the ray runs along the normal, the cross product of the two
  // edges, and so comes from behind.
  return RayTree::Hit{distance, determinant < 0};
}

}  // namespace

std::vector<Triangle> trianglesOf(const Model& model, const std::function<bool(const Node&, const Material&)>& wanted) {
  std::vector<Triangle> triangles;
  for (int node = 0; node < std::ssize(model.nodes); ++node) {
    const glm::mat4 toModel = model.toModel(node);
    for (const auto& [material, faces] : model.nodes[node].meshes) {
      if (!wanted(model.nodes[node], model.materials[material])) continue;
      for (const Face& face : faces) {
        const auto at = [&](int i) { return glm::vec3(toModel * glm::vec4(face.vertices[i].position, 1)); };
        for (int i = 2; i < face.count; ++i) triangles.push_back({at(0), at(i - 1) - at(0), at(i) - at(0), node});
      }
    }
  }
  return triangles;
}

RayTree::RayTree(std::vector<Triangle> triangles) : triangles_(std::move(triangles)) {
  if (!triangles_.empty()) grow(0, static_cast<int>(triangles_.size()));
}

void RayTree::grow(int first, int count) {
  const std::span<Triangle> own(triangles_.data() + first, count);
  Bounds bounds, centres;
  for (const Triangle& t : own) {
    for (const glm::vec3& point : {t.corner, t.corner + t.firstEdge, t.corner + t.secondEdge}) bounds.add(point);
    centres.add(centreOf(t));
  }
  // An index rather than a reference, because the recursion below adds branches and may move them.
  const size_t index = branches_.size();
  branches_.push_back({bounds, first, count});
  if (count <= kLeafSize) return;
  // Floors and walls get a branch to themselves: among small things they would blow up every box they are in.
  const float large = glm::length(bounds.size()) / 2;
  int split = std::ranges::partition(own, [&](const Triangle& t) { return spanOf(t) > large; }).begin() - own.begin();
  // If the triangles are all large or all small, they are halved at the median along the axis
  // where their centres spread widest, so neither side is empty.
  if (split == 0 || split == count) {
    const glm::vec3 size = centres.size();
    const int axis = size.x > size.y && size.x > size.z ? 0 : size.y > size.z ? 1 : 2;
    split = count / 2;
    std::ranges::nth_element(own, own.begin() + split, {}, [&](const Triangle& t) { return centreOf(t)[axis]; });
  }
  grow(first, split);
  // The first child's whole subtree is in place by now, so the second child comes next. A count of
  // 0 marks the branch as no leaf.
  branches_[index].first = static_cast<int>(branches_.size());
  branches_[index].count = 0;
  grow(first + split, count - split);
}

std::optional<RayTree::Hit> RayTree::cast(glm::vec3 origin, glm::vec3 direction, float reach, int onlyNode) const {
  // Keeps zero components from dividing by zero; in ordinary ones the tiny addend is lost in
  // rounding.
  const glm::vec3 inverseDirection = 1.0f / (direction + 1e-20f);
  std::optional<Hit> nearest;
  std::array<int, 128> pending;
  pending[0] = 0;
  for (size_t waiting = !branches_.empty(); waiting > 0;) {
    const int index = pending[--waiting];
    const Branch& branch = branches_[index];
    if (!touches(branch.bounds, origin, inverseDirection, reach)) continue;
    if (branch.count == 0) {
      pending[waiting++] = branch.first;
      // Pushed last and so visited first.
      pending[waiting++] = index + 1;
    }
    for (int i = branch.first; i < branch.first + branch.count; ++i) {
      if (onlyNode >= 0 && triangles_[i].node != onlyNode) continue;
      const auto hit = intersect(triangles_[i], origin, direction);
      // Each hit shortens the reach, which rules out more boxes and leaves only nearer triangles
      // to count.
      if (hit && hit->distance < reach) nearest = hit, reach = hit->distance;
    }
  }
  return nearest;
}

}  // namespace kelvard::baking
