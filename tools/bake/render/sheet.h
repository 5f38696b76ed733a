#pragma once

#include "bake/studio.h"

namespace kelvard::baking {

/// Lays the shots side by side on a backdrop. A shot's `views` and `frames` give one picture for each.
Image renderSheet(Studio& studio, const std::vector<Value>& shots, glm::ivec2 cellSize, int columns);

}  // namespace kelvard::baking
