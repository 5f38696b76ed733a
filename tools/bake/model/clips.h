#pragma once

#include "bake/model/model.h"
#include "bake/recipe/value.h"

namespace kelvard::baking {

using ClipRecipes = std::map<std::string, Value>;

/// Samples each clip whose name does not begin with '_'. `rest`, if given, names the clip whose first frame becomes
/// the pose that the model has while nothing plays.
void addClips(Model& model, const ClipRecipes& recipes, const Value& rest);

/// Fails at `user` if there is no such node.
int nodeNamed(const Model& model, const std::string& name, const Value& user);

}  // namespace kelvard::baking
