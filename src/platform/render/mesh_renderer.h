#pragma once

#include <optional>
#include <vector>

#include "platform/content/model.h"
#include "platform/render/listed.h"

namespace kelvard {

/// Draws a mesh at its object. Nothing needs marking as static: the renderer batches whatever has never moved.
///
///     MeshRenderer: {mesh: "props/crate", color: "#ff8080", texture: planks, blend: Alpha}
class MeshRenderer final : public Listed<MeshRenderer> {
 public:
  bool castsShadows = true;
  /// Metres from the camera beyond which it is left out.
  float drawDistance = kInfinity;

  static void describe(Type<MeshRenderer>& type);

  const Asset<Mesh>& mesh() const { return mesh_; }
  /// Meshes never change: for a dent or a skid mark, hand over a new one (see `Mesh::recalculateNormals`).
  void setMesh(Asset<Mesh> mesh);
  /// In world space; empty without a mesh.
  Bounds bounds() const;

  /// One for each section of the mesh.
  int materialCount() const { return mesh_ ? static_cast<int>(mesh_->sections.size()) : 0; }
  const Material& material(int slot = 0) const;
  /// This renderer's own copy, to be changed at once; it stays through `setMesh`. Throws for a slot that is not there.
  Material& ownMaterial(int slot = 0);
  /// These two change every slot. An alpha below 1 shows only on a material that blends.
  void setColor(Color color);
  void setTexture(const Asset<Texture>& texture);

  /// Its pose, mesh and materials are still those that it woke with.
  bool isUntouched() const;

 private:
  void onWake() override;
  bool isRestyled() const { return color_ || emission_ || texture_ || blend_ || shading_ || doubleSided_; }
  void fillSlots();

  Asset<Mesh> mesh_;
  std::vector<Material> ownMaterials_;  // empty while it uses the mesh's

  // What content may put in place of the mesh's own values, in every slot.
  std::optional<Color> color_;
  std::optional<Color> emission_;
  Asset<Texture> texture_;
  std::optional<Material::Blend> blend_;
  std::optional<Material::Shading> shading_;
  std::optional<bool> doubleSided_;

  Vec3 firstPosition_, firstScale_;
  Quat firstRotation_;
  bool changed_ = false;
};

}  // namespace kelvard
