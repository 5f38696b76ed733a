#pragma once

#include "bake/model/model.h"
#include "bake/recipe/value.h"

namespace kelvard::baking {

/// Darkens the vertices where surfaces meet, by the recipe's `shade`. Large quads are divided where that needs it,
/// unless `divide` is false.
void shadeModel(Model& model, const Value& shade, bool divide = true);

}  // namespace kelvard::baking
