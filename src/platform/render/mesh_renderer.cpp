/*
 * Holds a mesh with its materials and tells whether anything changed since waking. Materials are
 * read from the mesh until `fillSlots` copies them, with the content's overrides, into the
 * renderer's own list. Handing out a changeable material or setting a mesh marks the renderer as
 * changed for good.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/frustum.h"
#include "platform/scene/type.h"

namespace kelvard {

void MeshRenderer::describe(Type<MeshRenderer>& type) {
  type.field("mesh", &MeshRenderer::mesh_).field("castsShadows", &MeshRenderer::castsShadows);
  type.field("drawDistance", &MeshRenderer::drawDistance);
  type.field("color", &MeshRenderer::color_).field("emission", &MeshRenderer::emission_);
  type.field("texture", &MeshRenderer::texture_).field("blend", &MeshRenderer::blend_);
  type.field("shading", &MeshRenderer::shading_).field("doubleSided", &MeshRenderer::doubleSided_);
}

void MeshRenderer::onWake() {
  // `fillSlots` leaves `changed_` alone, so a renderer restyled by its content still counts as
  // untouched.
  if (isRestyled()) fillSlots();
  firstPosition_ = object().position();
  firstRotation_ = object().rotation();
  firstScale_ = object().scale();
}

void MeshRenderer::setMesh(Asset<Mesh> mesh) {
  mesh_ = std::move(mesh);
  changed_ = true;
  if (isRestyled()) fillSlots();
}

Bounds MeshRenderer::bounds() const { return mesh_ ? transformed(mesh_->bounds, object().localToWorld()) : Bounds(); }

const Material& MeshRenderer::material(int slot) const {
  if (slot < 0 || slot >= materialCount()) throw std::out_of_range(fmt::format("no material slot {}", slot));
  return slot < std::ssize(ownMaterials_) ? ownMaterials_[slot] : mesh_->sections[slot].material;
}

Material& MeshRenderer::ownMaterial(int slot) {
  fillSlots();
  changed_ = true;
  // Marked as changed even if the caller writes nothing. The reference may end when a later mesh
  // with more sections makes the list grow.
  return ownMaterials_.at(slot);
}

void MeshRenderer::setColor(Color color) {
  for (int slot = 0; slot < materialCount(); ++slot) ownMaterial(slot).color = color;
}

void MeshRenderer::setTexture(const Asset<Texture>& texture) {
  for (int slot = 0; slot < materialCount(); ++slot) ownMaterial(slot).texture = texture;
}

bool MeshRenderer::isUntouched() const {
  // Compares poses exactly: an object moved away and put back precisely counts as untouched again.
  return !changed_ && object().position() == firstPosition_ && object().rotation() == firstRotation_ &&
         object().scale() == firstScale_;
}

void MeshRenderer::fillSlots() {
  // Adds missing slots only, so earlier changes survive: going from two sections to three copies
  // just slot 2.
  while (std::ssize(ownMaterials_) < materialCount()) {
    Material& own = ownMaterials_.emplace_back(mesh_->sections[ownMaterials_.size()].material);
    own.color = color_.value_or(own.color);
    own.emission = emission_.value_or(own.emission);
    own.blend = blend_.value_or(own.blend);
    own.shading = shading_.value_or(own.shading);
    own.doubleSided = doubleSided_.value_or(own.doubleSided);
    if (texture_) own.texture = texture_;
  }
}

}  // namespace kelvard
