#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/content/model.h"
#include "platform/ui/drawing/fonts.h"

namespace kelvard {

/// Glyphs rendered at the very sizes they are shown at, packed into one texture. When that is full a new one begins.
class GlyphAtlas {
 public:
  /// Glyphs are rendered for this many starting points within a pixel, which keeps their spacing even.
  static constexpr int kPhases = 3;

  struct Cell {
    Rect pixels;  // from the pen
    Rect uv;
  };

  /// A blurred glyph is its shadow. The cell lies in the `texture()` of after this call.
  Cell cell(Glyph glyph, float pixelSize, int phase, bool blurred);
  Asset<Texture> texture() const { return texture_; }
  /// Where the texture is plain white, so that shapes and text can be drawn in one go.
  Vec2 whiteSpot();

 private:
  void startTexture();
  Cell pack(const GlyphBitmap& bitmap);

  std::shared_ptr<Texture> texture_;
  std::unordered_map<uint64_t, Cell> cells_;
  int side_ = 0;
  glm::ivec2 cursor_{};
  int shelfHeight_ = 0;
};

}  // namespace kelvard
