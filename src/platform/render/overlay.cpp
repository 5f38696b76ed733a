/*
 * Collects triangles in shared vertex and index lists, starting a new run only when the texture or
 * clip differs from the last run's, which preserves the drawing order.
 */
#include "platform/render/overlay.h"

namespace kelvard {

void Overlay::add(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices,
                  const Asset<Texture>& texture, std::optional<Rect> clip) {
  if (runs_.empty() || runs_.back().texture != texture || runs_.back().clip != clip) {
    runs_.push_back({texture, clip, static_cast<uint32_t>(indices_.size())});
  }
  runs_.back().indexCount += indices.size();
  // With four vertices stored, index 2 becomes 6; the new vertices must therefore be appended
  // afterwards.
  for (const uint32_t index : indices) indices_.push_back(index + vertices_.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
}

void Overlay::clear() {
  vertices_.clear();
  indices_.clear();
  runs_.clear();
}

}  // namespace kelvard
