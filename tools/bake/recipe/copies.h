#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "bake/recipe/value.h"

namespace kelvard::baking {

/// The keys that multiply an item of a model, a texture or a sound.
inline constexpr std::string_view kCopyKeys = "repeat mirror if let seed";

/// One of the copies that `repeat` and `mirror` make of an item.
struct Copy {
  Value item;  ///< Sees the copy's `i`, `side` and the like, and the item's `let`.
  glm::mat4 reflection{1};
  glm::mat4 offset{1};

  /// Where the copy stands in its parent, given the item's own position, turn and scale.
  glm::mat4 placement(glm::vec3 position, glm::quat turn, glm::vec3 scale) const;
};

/// Visits each copy whose `if` holds; an item that is neither repeated nor mirrored has one.
/// Rings, scatters and paths lie on the ground, whose x and z a picture shows as x and y.
void forEachCopy(const Value& item, const std::function<void(const Copy&)>& visit);

/// Degrees about Z, then X, then Y, as in the game.
glm::quat eulerTurn(glm::vec3 degrees);

}  // namespace kelvard::baking
