#pragma once

#include "bake/model/model.h"

// Nearly every shape is a row of rings with a skin stretched over them.
namespace kelvard::baking {

using Ring = std::vector<glm::vec3>;
using Outline = std::vector<glm::vec2>;

/// Drops corners that coincide, and a face that has no area.
void addFace(Faces& faces, std::initializer_list<glm::vec3> corners);

/// Quads between each ring and the next. All rings have as many points. An open ring leaves out its closing edge.
Faces skinRings(const std::vector<Ring>& rings, bool closedRings);

/// The skin with both ends shut, facing outwards whichever way the rings run. Rings may be concave.
Faces solidFromRings(const std::vector<Ring>& rings);

/// Flips all faces of a closed surface if they point inwards.
void faceOutwards(Faces& faces);

/// The outline with each edge moved inwards by `distance`.
Outline inset(const Outline& outline, float distance);

/// Gives each corner the mean normal of the faces that meet there at less than `smoothAngle` degrees.
void computeNormals(Faces& faces, float smoothAngle);

}  // namespace kelvard::baking
