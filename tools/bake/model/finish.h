#pragma once

#include "bake/model/model.h"
#include "bake/recipe/cookbook.h"

namespace kelvard::baking {

/// A texture with swatches is a grid of this many cells each way. The last cell stays white, for palette colours.
inline constexpr int kSwatchGrid = 4;

/// A material of art/materials: how it is drawn, and how shapes take it on.
struct Finish {
  Material material;
  glm::vec2 tile{1};  ///< Metres that the texture, or one swatch of it, spans.
  bool fit = false;   ///< The texture spans the shape instead.
  float glow = 0;     ///< How much of a shape's colour it gives off.
  std::string surface;
  std::vector<std::string> swatches;
};

/// `user` names the material.
Finish readFinish(RecipeReader& reader, const Value& user);

/// Colours the vertices. A gradient is worked out for each, in the shape's own space. A swatch gets its colour from
/// the texture, and leaves the vertices white or as dim as `swatch*0.8` asks.
void paint(Faces& faces, RecipeReader& reader, const Finish& finish, const Value& color);

/// Gives faces texture coordinates by the way they point. `offset` is where the shape stands in the model, measured
/// along the shape's own axes, so that a texture runs on from one shape to its neighbour.
void projectTexture(Faces& faces, const Finish& finish, const Value& color, glm::vec3 offset);

glm::vec4 toLinear(glm::vec4 srgb);

}  // namespace kelvard::baking
