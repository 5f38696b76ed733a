#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/theme.h"

namespace kelvard {

/// Lengths of fonts are parts of the text size, so layout is the same at every resolution.
struct Glyph {
  Font font = Font::Regular;
  unsigned index = 0;
  float advance = 0;
};

struct GlyphBitmap {
  glm::ivec2 size{};
  glm::ivec2 corner{};            // its top left from the pen, in pixels right and down
  std::vector<uint8_t> coverage;  // top row first
};

/// The theme's typefaces, each opened when it is first needed.
class Fonts {
 public:
  Fonts();
  ~Fonts();

  /// From the bold face if the display face lacks it.
  Glyph glyph(Font font, char32_t code);
  std::optional<Glyph> icon(const std::string& name);
  std::vector<std::string> iconNames();
  /// The height above the baseline that should lie in the middle of a line: half a capital, or half an icon.
  float middle(Font font);

  /// `shift` moves it to the right by a part of a pixel.
  GlyphBitmap rasterize(Glyph glyph, float pixelSize, float shift);

 private:
  class Face;

  Face& face(Font font);

  std::array<std::unique_ptr<Face>, 4> faces_;
};

Fonts& fonts();

}  // namespace kelvard
