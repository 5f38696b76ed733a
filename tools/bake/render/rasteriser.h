#pragma once

#include <memory>

#include "bake/model/model.h"
#include "bake/texture/image.h"

// Draws pictures without a graphics device, so that a build machine needs none.
namespace kelvard::baking {

struct Batch {
  Faces faces;  ///< In the scene's space.
  Material material;
  std::shared_ptr<const Image> texture;
};

struct Viewpoint {
  glm::vec3 eye{0};
  glm::quat turn{1, 0, 0, 0};
  float fieldOfView = 30;  ///< Degrees, from top to bottom.
};

/// Colours are linear.
struct Lighting {
  glm::vec3 towardsSun{0, 1, 0};
  glm::vec3 sun{1.0f, 0.9f, 0.76f};
  glm::vec3 sky{0.46f, 0.54f, 0.68f};
  glm::vec3 bounce{0.3f, 0.27f, 0.24f};
  glm::vec3 fog{0};
  float fogDistance = 0;  ///< Metres at which the fog hides about two thirds; 0 for none.
  Bounds shadowed;        ///< Shadows fall only in here.
};

/// Supersampled. Where nothing is drawn the picture is clear.
Image rasterise(const std::vector<Batch>& batches, const Viewpoint& viewpoint, const Lighting& lighting,
                glm::ivec2 size);

}  // namespace kelvard::baking
