#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/content/model.h"

namespace kelvard {

struct OverlayVertex {
  Vec2 position;  // pixels from the top left
  Vec2 uv;        // 0..1 from the texture's top left
  Color color;    // multiplies the texture
};

/// Flat triangles that are drawn over the cameras' picture, in the order they were added.
class Overlay {
 public:
  /// One draw call.
  struct Run {
    Asset<Texture> texture;
    std::optional<Rect> clip;
    uint32_t firstIndex = 0, indexCount = 0;
  };

  /// Indices count from the first of `vertices`, in either winding. What lies outside `clip` is cut off.
  void add(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
           const Asset<Texture>& texture = {}, std::optional<Rect> clip = {});
  void clear();

  const std::vector<OverlayVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Run>& runs() const { return runs_; }

 private:
  std::vector<OverlayVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Run> runs_;
};

}  // namespace kelvard
