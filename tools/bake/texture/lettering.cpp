/*
 * Draws a line of text once into a strip of pixels, and returns a mask that looks points up in it.
 * Only the strip's alpha is used.
 */
#include <stb_truetype.h>

#include "bake/recipe/cookbook.h"
#include "bake/texture/masks.h"

namespace kelvard::baking {
namespace {

constexpr const char* kFontFiles[] = {"/usr/share/fonts/opentype/league-spartan/LeagueSpartan-ExtraBold.otf",
                                      "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf"};

// `info_` points into `bytes_`, so the bytes must stay put as long as the font is in use, and a
// copied Font would still read from the first one.
class Font {
 public:
  Font(const char* file, float height) : bytes_(readFile(file)) {
    if (!stbtt_InitFont(&info_, reinterpret_cast<const unsigned char*>(bytes_.data()), 0)) {
      throw std::runtime_error(std::string(file) + ": not a font");
    }
    scale_ = stbtt_ScaleForMappingEmToPixels(&info_, height);
  }

  float advance(char letter, char next) const {
    int width = 0;
    stbtt_GetCodepointHMetrics(&info_, letter, &width, nullptr);
    return (width + stbtt_GetCodepointKernAdvance(&info_, letter, next)) * scale_;
  }

  /// The letter's ink; `corner` leads from the pen to its top left, y down.
  Image ink(char letter, glm::ivec2& corner) const {
    glm::ivec2 far;
    stbtt_GetCodepointBitmapBox(&info_, letter, scale_, scale_, &corner.x, &corner.y, &far.x, &far.y);
    Image image(far - corner);
    std::vector<unsigned char> levels(image.pixels.size());
    stbtt_MakeCodepointBitmap(&info_, levels.data(), image.size.x, image.size.y, image.size.x, scale_, scale_, letter);
    for (size_t i = 0; i < levels.size(); ++i) image.pixels[i].a = levels[i] / 255.0f;
    return image;
  }

 private:
  std::string bytes_;
  stbtt_fontinfo info_{};
  float scale_ = 1;
};

}  // namespace

Mask letteringMask(const std::string& text, const Value& fontName, float height, float spacing) {
  const Font font(kFontFiles[fontName.choice({"display", "plain"})], height);
  const int margin = static_cast<int>(height) + 2;
  // Each letter is given `height` + 2 pixels, plus any positive spacing. Writing to the strip is
  // not checked against its bounds.
  Image line({static_cast<int>(text.size() * (margin + std::max(spacing, 0.0f))) + 2 * margin, 3 * margin});
  float pen = margin;
  glm::ivec2 capital, corner;
  font.ink('H', capital);
  for (size_t i = 0; i < text.size(); ++i) {
    const Image ink = font.ink(text[i], corner);
    corner += glm::ivec2(std::max(std::lround(pen), long{margin}), 2 * margin);
    // Neighbours may overlap, so alpha adds up and can pass 1; the mask caps it. A space has no
    // pixels, so its width of 0 never divides.
    for (int p = 0; p < std::ssize(ink.pixels); ++p)
      line.at(corner.x + p % ink.size.x, corner.y + p / ink.size.x) += ink.pixels[p];
    // After the last letter, `text[i + 1]` is the string's terminating zero.
    pen += font.advance(text[i], text[i + 1]) + spacing;
  }
  // Centres on the height of a capital, so letters that hang below the line do not shift the text.
  // `capital.y` is negative: at a height of 40 the baseline is at 84, and an H of 28 pixels puts
  // the middle at 70.
  const glm::vec2 middle((margin + pen - spacing) / 2, 2 * margin + capital.y / 2.0f);
  return [line = std::move(line), middle](glm::vec2 point) {
    // The mask's y points up, the strip's down. Points off the strip must give 0, since `sample`
    // would repeat the text there.
    const glm::vec2 uv = (middle + point * glm::vec2(1, -1)) / glm::vec2(line.size);
    return Coverage{uv == glm::clamp(uv, 0.0f, 1.0f) ? std::min(line.sample(uv).a, 1.0f) : 0};
  };
}

}  // namespace kelvard::baking
