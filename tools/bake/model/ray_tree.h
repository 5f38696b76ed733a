#pragma once

#include <functional>

#include "bake/model/model.h"

namespace kelvard::baking {

struct Triangle {
  glm::vec3 corner;
  glm::vec3 firstEdge;
  glm::vec3 secondEdge;
  int node;
};

/// The triangles of the wanted meshes at rest, in the model's space.
std::vector<Triangle> trianglesOf(const Model& model, const std::function<bool(const Node&, const Material&)>& wanted);

/// A tree of bounding boxes that finds what a ray hits first.
class RayTree {
 public:
  struct Hit {
    float distance;
    bool fromBehind;
  };

  explicit RayTree(std::vector<Triangle> triangles);

  /// `onlyNode`, if given, makes all other nodes' triangles transparent.
  std::optional<Hit> cast(glm::vec3 origin, glm::vec3 direction, float reach, int onlyNode = -1) const;

 private:
  struct Branch {
    Bounds bounds;
    int first = 0;  ///< A leaf's first triangle, or the second child; the first child follows its parent.
    int count = 0;  ///< Of a leaf's triangles.
  };

  void grow(int first, int count);

  std::vector<Triangle> triangles_;
  std::vector<Branch> branches_;
};

}  // namespace kelvard::baking
