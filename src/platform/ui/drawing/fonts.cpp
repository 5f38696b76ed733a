/*
 * Opens the typefaces through FreeType and answers for them: which glyph stands for a character or
 * an icon name, how wide it is, and what its pixels look like. Fonts picks the Face by Font,
 * creating it on first use, and each Face remembers the glyphs it has looked up. Measures are read
 * in font units and divided by the em, so they hold at any text size; only rasterize deals in
 * pixels.
 */
#include "platform/ui/drawing/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <unordered_map>

#include "platform/content/node.h"

namespace kelvard {
namespace {

/// In the order of `Font`.
constexpr std::array kFontFiles = {
    "/usr/share/fonts/opentype/inter/Inter-Medium.otf", "/usr/share/fonts/opentype/inter/Inter-Bold.otf",
    "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
    "/usr/share/fonts/truetype/materialdesignicons-webfont/materialdesignicons-webfont.ttf"};

}  // namespace

class Fonts::Face {
 public:
  explicit Face(Font font) : font_(font) {
    const char* file = kFontFiles.at(static_cast<size_t>(font));
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    // Owned before the check that may throw, so that the library is released on failure too.
    library_.reset(library);
    if (!library || FT_New_Face(library, file, 0, &face_)) throw ContentError(std::string(file) + ": not a font");
    middle_ = middleOf(font == Font::Icons ? icon("checkbox-blank").value_or(Glyph()) : glyph('H'));
  }

  float middle() const { return middle_; }

  Glyph glyph(char32_t code) {
    const auto [entry, isNew] = glyphs_.try_emplace(code);
    // A character that the face lacks is remembered as well, with index 0, so it is not searched
    // for again.
    if (isNew) entry->second = glyphAt(FT_Get_Char_Index(face_, code));
    return entry->second;
  }

  std::optional<Glyph> icon(const std::string& name) {
    const auto [entry, isNew] = icons_.try_emplace(name);
    if (isNew) entry->second = glyphAt(FT_Get_Name_Index(face_, name.c_str()));
    // FreeType answers 0 for an unknown name, which is also the index of the glyph for missing
    // characters.
    return entry->second.index == 0 ? std::nullopt : std::optional(entry->second);
  }

  std::vector<std::string> glyphNames() const {
    std::vector<std::string> names;
    std::array<char, 64> name{};
    // Starts at 1 to leave out the glyph for missing characters.
    for (FT_UInt index = 1; index < face_->num_glyphs; ++index) {
      if (FT_Get_Glyph_Name(face_, index, name.data(), name.size()) == 0) names.emplace_back(name.data());
    }
    return names;
  }

  GlyphBitmap rasterize(unsigned index, float pixelSize, float shift) {
    // At 72 dots per inch a point is one pixel, and FreeType counts in 64ths: 16.5 pixels become
    // 1056.
    FT_Set_Char_Size(face_, 0, roundToInt(pixelSize * 64), 72, 72);
    // Light hinting sharpens the tops and bottoms of letters without changing their widths; it would bend icons.
    const FT_Int32 hinting = font_ == Font::Icons ? FT_LOAD_NO_HINTING : FT_LOAD_TARGET_LIGHT;
    // FT_LOAD_NO_BITMAP rules out bitmaps embedded in the font, as the shift below needs an
    // outline to move.
    if (FT_Load_Glyph(face_, index, hinting | FT_LOAD_NO_BITMAP)) return {};
    FT_Outline_Translate(&face_->glyph->outline, roundToInt(shift * 64), 0);
    if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL)) return {};
    const FT_Bitmap& pixels = face_->glyph->bitmap;
    // FreeType measures bitmap_top upwards from the baseline while the corner counts downwards,
    // hence the minus sign.
    GlyphBitmap bitmap{{pixels.width, pixels.rows}, {face_->glyph->bitmap_left, -face_->glyph->bitmap_top}};
    for (int row = 0; row < bitmap.size.y; ++row) {
      // Rows in FreeType's buffer may be padded, so they are stepped by pitch but copied by width.
      const uint8_t* first = pixels.buffer + static_cast<ptrdiff_t>(row) * pixels.pitch;
      bitmap.coverage.insert(bitmap.coverage.end(), first, first + pixels.width);
    }
    return bitmap;
  }

 private:
  float relative(FT_Pos fontUnits) const { return static_cast<float>(fontUnits) / face_->units_per_EM; }

  Glyph glyphAt(unsigned index) const {
    FT_Fixed advance = 0;
    FT_Get_Advance(face_, index, FT_LOAD_NO_SCALE, &advance);
    return {font_, index, relative(advance)};
  }

  float middleOf(Glyph glyph) const {
    FT_Load_Glyph(face_, glyph.index, FT_LOAD_NO_SCALE);
    // The top less half the height: with a bearing of 800, a height of 900 and 1000 units to the
    // em, 800 - 450 = 350 gives 0.35.
    return relative(face_->glyph->metrics.horiBearingY - face_->glyph->metrics.height / 2);
  }

  Font font_;
  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library_{nullptr, &FT_Done_FreeType};
  FT_Face face_ = nullptr;  // belongs to the library
  float middle_ = 0;
  std::unordered_map<char32_t, Glyph> glyphs_;
  std::unordered_map<std::string, Glyph> icons_;
};

Fonts& fonts() {
  static Static<Fonts> service;
  return *service;
}

// Both are defined here because the unique_ptrs in faces_ need the complete Face to destroy it.
Fonts::Fonts() = default;
Fonts::~Fonts() = default;

Fonts::Face& Fonts::face(Font font) {
  std::unique_ptr<Face>& slot = faces_.at(static_cast<size_t>(font));
  if (!slot) slot = std::make_unique<Face>(font);
  return *slot;
}

Glyph Fonts::glyph(Font font, char32_t code) {
  // The substitute carries Font::Bold with it, so a later rasterize looks up its index in the face
  // it came from.
  const Glyph found = face(font).glyph(code);
  return found.index == 0 && font == Font::Display ? face(Font::Bold).glyph(code) : found;
}

std::optional<Glyph> Fonts::icon(const std::string& name) { return face(Font::Icons).icon(name); }
std::vector<std::string> Fonts::iconNames() { return face(Font::Icons).glyphNames(); }
float Fonts::middle(Font font) { return face(font).middle(); }

GlyphBitmap Fonts::rasterize(Glyph glyph, float pixelSize, float shift) {
  return face(glyph.font).rasterize(glyph.index, pixelSize, shift);
}

}  // namespace kelvard
