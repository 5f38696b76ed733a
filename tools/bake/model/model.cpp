/*
 * Holds the geometry and hierarchy sums behind the model types: face areas and winding, bounds,
 * transforms, and the climb from a node through its parents to the model's space.
 */
#include "bake/model/model.h"

#include <algorithm>
#include <glm/gtx/transform.hpp>

namespace kelvard::baking {

// Half the cross product of the diagonals. For a triangle corner 0 stands in for the fourth, which
// gives half the product of its first two edges.
glm::vec3 Face::areaVector() const {
  return glm::cross(vertices[2].position - vertices[0].position,
                    vertices[count == 4 ? 3 : 0].position - vertices[1].position) /
         2.0f;
}

glm::vec3 Face::centre() const {
  glm::vec3 sum(0);
  for (const Vertex& corner : corners()) sum += corner.position;
  return sum / static_cast<float>(count);
}

// Keeps corner 0 and reverses the others, so 0 1 2 3 becomes 0 3 2 1. Vertex normals stay as they
// are.
void Face::flip() { std::reverse(vertices.begin() + 1, vertices.begin() + std::min(count, 4)); }

void Bounds::add(const Faces& faces) {
  for (const Face& face : faces) {
    for (const Vertex& corner : face.corners()) add(corner.position);
  }
}

void transformFaces(Faces& faces, const glm::mat4& matrix) {
  // The inverse transpose keeps normals upright on their faces under uneven scaling. The matrix
  // must be invertible.
  const glm::mat3 forNormals = glm::transpose(glm::inverse(glm::mat3(matrix)));
  const bool reflects = glm::determinant(forNormals) < 0;
  for (Face& face : faces) {
    for (Vertex& corner : face.corners()) {
      corner.position = matrix * glm::vec4(corner.position, 1);
      corner.normal = glm::normalize(forNormals * corner.normal);
    }
    if (reflects) face.flip();
  }
}

glm::mat4 Transform::matrix() const { return glm::translate(position) * glm::mat4_cast(rotation) * glm::scale(scale); }

std::optional<int> Model::findNode(std::string_view name) const {
  for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
    if (nodes[i].name == name) return i;
  }
  return std::nullopt;
}

// Parents have lower indices, so the climb can stop once it is at or below `branch`. A node is
// within its own branch.
bool Model::isWithin(int node, int branch) const {
  while (node > branch) node = nodes[node].parent;
  return node == branch;
}

Pose Model::restPose() const {
  Pose pose;
  for (const Node& node : nodes) pose.push_back(node.rest);
  return pose;
}

glm::mat4 Model::toModel(int node, const Pose& pose) const {
  return node < 0 ? glm::mat4(1) : toModel(nodes[node].parent, pose) * pose[node].matrix();
}

glm::mat4 Model::toModel(int node) const {
  return node < 0 ? glm::mat4(1) : toModel(nodes[node].parent) * nodes[node].rest.matrix();
}

}  // namespace kelvard::baking
