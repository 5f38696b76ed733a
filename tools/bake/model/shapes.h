#pragma once

#include "bake/model/model.h"
#include "bake/recipe/value.h"

namespace kelvard::baking {

/// Collision meshes leave out bevels; the far stand-in of a model leaves out bevels and rounds with fewer sides.
enum class Detail { kFull, kCollision, kFar };

struct Shape {
  std::string_view key;
  std::string_view options;
  float smoothAngle;  ///< Degrees; the default of `smooth`.
  Faces (*faces)(const Value& part, Detail detail);
};

/// The shape that a part names, or null if it is only a group.
const Shape* shapeOf(const Value& part);

/// The part's shape about its own origin, with normals.
Faces buildShape(const Shape& shape, const Value& part, Detail detail);

// The shapes that maps are laid out with.
Faces wallFaces(const Value& part, Detail detail);
Faces tubeFaces(const Value& part, Detail detail);
Faces sweepFaces(const Value& part, Detail detail);
Faces terrainFaces(const Value& part, Detail detail);

}  // namespace kelvard::baking
