/*
 * Ties a terrain's settings to the scene: it hands the tree distance to the tree meshes and
 * creates the grass on demand.
 */
#include "platform/render/terrain.h"

#include "platform/render/grass_field.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"

namespace kelvard {

void Terrain::describe(Type<Terrain>& type) {
  type.field("ground", &Terrain::ground).field("trees", &Terrain::trees);
  type.field("grassColor", &Terrain::grassColor).field("grassHeight", &Terrain::grassHeight);
  type.field("grassOnBareGround", &Terrain::grassOnBareGround).field("grassDensity", &Terrain::grassDensity);
  type.field("grassDistance", &Terrain::grassDistance).field("textureDistance", &Terrain::textureDistance);
  type.field("treeDistance", &Terrain::treeDistance_);
}

void Terrain::validate() const {
  if (!ground) throw std::invalid_argument("a terrain needs its `ground`");
}

Ref<Terrain> Terrain::active() {
  // The first running terrain wins if there are several.
  return running().findIf([](const Terrain&) { return true; });
}

void Terrain::setTreeDistance(float metres) {
  // Kept even without `trees`. `onWake` passes the stored value through here, which is how a
  // loaded distance reaches the meshes.
  treeDistance_ = metres;
  if (!trees) return;
  // Inactive trees are included, so one switched on later already has the distance.
  for (const auto& tree : trees->allInChildren<MeshRenderer>(Inactive::Include)) tree->drawDistance = metres;
}

GrassField& Terrain::grass() {
  if (!grass_) grass_ = std::make_shared<GrassField>(*this);
  return *grass_;
}

}  // namespace kelvard
