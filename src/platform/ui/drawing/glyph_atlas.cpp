/*
 * Renders glyphs on demand and packs them from left to right into rows of one texture, where cell
 * finds them again by a key. Shadows are blurred copies with cells of their own. Running out of
 * room starts a new texture and forgets all cells, so a Cell goes with the texture that is current
 * right after the call that returned it.
 */
#include "platform/ui/drawing/glyph_atlas.h"

namespace kelvard {
namespace {

constexpr int kFirstSide = 1024, kLargestSide = 2048;
constexpr float kLargestGlyph = 500;  // pixels
constexpr int kGutter = 2;            // keeps filtering from reaching the neighbours

/// A box blur along the rows that also swaps the axes, so that doing it twice blurs both ways.
GlyphBitmap blurredAndTurned(const GlyphBitmap& from, int radius) {
  GlyphBitmap to{{from.size.y, from.size.x + 2 * radius}, {from.corner.y, from.corner.x - radius}};
  to.coverage.resize(static_cast<size_t>(to.size.x) * to.size.y);
  for (int row = 0; row < from.size.y; ++row) {
    for (int column = 0, sum = 0; column < to.size.y; ++column) {
      // The sum covers 2 * radius + 1 source pixels ending at this column, and the pixel just left
      // of them drops out. With radius 1, a lone 255 becomes 85, 85, 85, centred on its old place
      // by the shift of the corner.
      const int leaving = column - 2 * radius - 1;
      if (column < from.size.x) sum += from.coverage[row * from.size.x + column];
      if (leaving >= 0) sum -= from.coverage[row * from.size.x + leaving];
      to.coverage[column * to.size.x + row] = static_cast<uint8_t>(sum / (2 * radius + 1));
    }
  }
  return to;
}

GlyphBitmap shadowOf(GlyphBitmap bitmap, float pixelSize) {
  // A size of 40 gives radius 2. Four passes blur each axis twice and bring the axes back in
  // order; the bitmap grows by 2 * radius on each side.
  const int radius = std::clamp(roundToInt(pixelSize / 20), 1, 4);
  for (int pass = 0; pass < 4; ++pass) bitmap = blurredAndTurned(bitmap, radius);
  for (uint8_t& coverage : bitmap.coverage) coverage = static_cast<uint8_t>(std::min(coverage * 2, 255));
  return bitmap;
}

}  // namespace

void GlyphAtlas::startTexture() {
  // Sides run 1024, 2048 and then 2048 again for each further texture.
  side_ = std::clamp(side_ * 2, kFirstSide, kLargestSide);
  texture_ = std::make_shared<Texture>();
  texture_->width = texture_->height = side_;
  texture_->pixels.assign(static_cast<size_t>(side_) * side_ * 4, 255);
  // Colour stays white and only alpha varies, so filtering at a glyph's edge does not darken it.
  for (size_t alpha = 3; alpha < texture_->pixels.size(); alpha += 4) texture_->pixels[alpha] = 0;
  cells_.clear();
  cursor_ = {kGutter, kGutter};
  shelfHeight_ = 0;
  pack({{4, 4}, {}, std::vector<uint8_t>(16, 255)});
}

Vec2 GlyphAtlas::whiteSpot() {
  if (!texture_) startTexture();
  return Vec2(kGutter + 2) / static_cast<float>(side_);
}

GlyphAtlas::Cell GlyphAtlas::cell(Glyph glyph, float pixelSize, int phase, bool blurred) {
  if (!texture_) startTexture();
  const int quarters = roundToInt(std::clamp(pixelSize, 1.0f, kLargestGlyph) * 4);
  // The fields must not overlap: quarters is at most 2000 and ends well below bit 32, and a phase
  // of 0 to 2 fits the two bits above blurred.
  const uint64_t key =
      uint64_t{glyph.index} << 32 | quarters << 8 | static_cast<int>(glyph.font) << 4 | phase << 1 | blurred;
  if (const auto found = cells_.find(key); found != cells_.end()) return found->second;
  const GlyphBitmap bitmap =
      fonts().rasterize(glyph, static_cast<float>(quarters) / 4, static_cast<float>(phase) / kPhases);
  const Cell packed = bitmap.coverage.empty() ? Cell() : pack(blurred ? shadowOf(bitmap, pixelSize) : bitmap);
  // Stored only after pack, which may clear cells_. Glyphs without pixels, such as spaces, are
  // stored too, as an empty Cell.
  return cells_[key] = packed;
}

GlyphAtlas::Cell GlyphAtlas::pack(const GlyphBitmap& bitmap) {
  // The row is full, so the next starts below its tallest bitmap; shelfHeight_ already includes
  // the gutter.
  if (cursor_.x + bitmap.size.x > side_) cursor_ = {kGutter, cursor_.y + std::exchange(shelfHeight_, 0)};
  if (cursor_.y + bitmap.size.y > side_) startTexture();
  for (int y = 0; y < bitmap.size.y; ++y) {
    uint8_t* row = &texture_->pixels[(static_cast<size_t>(cursor_.y + y) * side_ + cursor_.x) * 4];
    for (int x = 0; x < bitmap.size.x; ++x) row[x * 4 + 3] = bitmap.coverage[y * bitmap.size.x + x];
  }
  ++texture_->revision;
  const Vec2 corner(bitmap.corner), size(bitmap.size);
  const Vec4 uv = Vec4(Vec2(cursor_), size) / static_cast<float>(side_);
  cursor_.x += bitmap.size.x + kGutter;
  shelfHeight_ = std::max(shelfHeight_, bitmap.size.y + kGutter);
  return {{corner.x, corner.y, size.x, size.y}, {uv.x, uv.y, uv.z, uv.w}};
}

}  // namespace kelvard
