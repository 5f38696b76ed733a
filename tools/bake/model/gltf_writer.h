#pragma once

#include "bake/model/model.h"

namespace kelvard::baking {

/// The bytes of a binary glTF file. glTF is right-handed, so X is negated on the way; the game's loader undoes that.
/// `textureFolder` leads from the file to the textures, as in "../../textures/".
std::string encodeGlb(const Model& model, const std::string& textureFolder);

}  // namespace kelvard::baking
