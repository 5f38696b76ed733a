#pragma once

#include "bake/model/model.h"
#include "bake/recipe/cookbook.h"

namespace kelvard::baking {

/// The node that takes the shapes outside any named node.
inline constexpr std::string_view kBodyNode = "Body";

/// Builds the model of a recipe: shapes, collision meshes, shading and clips.
Model assembleModel(RecipeReader& reader, const Value& recipe);

}  // namespace kelvard::baking
