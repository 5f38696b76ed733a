/*
 * Finds meshes and clips inside a loaded model by the part of their name after '#', and recomputes
 * a mesh's bounds and normals from its vertices. Both kinds of lookup first load the whole model
 * under the name before '#', then search it, and throw a `ContentError` if nothing fits.
 */
#include "platform/content/model.h"

#include "platform/content/content.h"

namespace kelvard {
namespace {

Asset<Model> wholeModel(const AssetSource& source) {
  return source.content.asset<Model>(source.name.substr(0, source.name.find('#')));
}

// Takes one name off the path per level: "body/arm" finds "body", then looks for "arm" among its
// children. Null means either no such node or a node without a mesh.
Asset<Mesh> meshAt(const std::vector<ModelNode>& nodes, std::string_view path) {
  const size_t slash = path.find('/');
  for (const ModelNode& node : nodes) {
    if (node.name != path.substr(0, slash)) continue;
    return slash == std::string_view::npos ? node.mesh : meshAt(node.children, path.substr(slash + 1));
  }
  return nullptr;
}

void collectMeshes(const std::vector<ModelNode>& nodes, std::vector<Asset<Mesh>>& meshes) {
  for (const ModelNode& node : nodes) {
    if (node.mesh) meshes.push_back(node.mesh);
    collectMeshes(node.children, meshes);
  }
}

}  // namespace

Asset<Mesh> Mesh::load(const AssetSource& source) {
  const Asset<Model> model = wholeModel(source);
  if (!source.part.empty()) {
    if (auto mesh = meshAt(model->nodes, source.part)) return mesh;
    throw ContentError(fmt::format("{}: no mesh at the node '{}'", source.file.string(), source.part));
  }
  std::vector<Asset<Mesh>> meshes;
  collectMeshes(model->nodes, meshes);
  // Counts nodes with a mesh, so one mesh used at two nodes still needs a path.
  if (meshes.size() == 1) return meshes.front();
  throw ContentError(fmt::format("{}: has {} meshes; name a node after '#'", source.file.string(), meshes.size()));
}

Asset<AnimationClip> AnimationClip::load(const AssetSource& source) {
  for (const Asset<AnimationClip>& clip : wholeModel(source)->clips) {
    if (clip->name == source.part) return clip;
  }
  throw ContentError(fmt::format("{}: no clip named '{}'", source.file.string(), source.part));
}

void Mesh::recalculateBounds() {
  bounds = {};
  for (const Vertex& vertex : vertices) bounds.include(vertex.position);
}

void Mesh::recalculateNormals() {
  for (Vertex& vertex : vertices) vertex.normal = {};
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex &a = vertices.at(indices[i]), &b = vertices.at(indices[i + 1]), &c = vertices.at(indices[i + 2]);
    // The cross product's length is twice the triangle's area, so large triangles weigh more in
    // the sum.
    const Vec3 weighted = cross(b.position - a.position, c.position - a.position);
    for (Vertex* corner : {&a, &b, &c}) corner->normal += weighted;
  }
  // A vertex in no triangle, or only in flat ones, has no direction to normalise and points up.
  for (Vertex& vertex : vertices) vertex.normal = length(vertex.normal) > 0 ? glm::normalize(vertex.normal) : kUp;
}

}  // namespace kelvard
