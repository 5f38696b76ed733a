#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace kelvard::baking {

/// sRGB colours with straight alpha, in rows from the top.
struct Image {
  glm::ivec2 size{0};
  std::vector<glm::vec4> pixels;

  explicit Image(glm::ivec2 extent = {}, glm::vec4 fill = {}) : size(extent), pixels(extent.x * extent.y, fill) {}

  glm::vec4& at(int x, int y) { return pixels[y * size.x + x]; }
  const glm::vec4& at(int x, int y) const { return pixels[y * size.x + x]; }
  /// Filtered; the image repeats beyond 0..1.
  glm::vec4 sample(glm::vec2 uv) const;
  void paste(const Image& other, glm::ivec2 corner);
  /// Each block of `factor` by `factor` pixels becomes one.
  Image shrunk(int factor) const;
};

glm::vec4 over(glm::vec4 top, glm::vec4 bottom);

std::string encodePng(const Image& image);
/// Empty if the bytes are no picture.
Image decodePng(const std::string& bytes);

}  // namespace kelvard::baking
