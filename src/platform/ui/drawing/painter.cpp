/*
 * Builds triangles for shapes and glyphs in canvas units and hands them to the overlay. begin must
 * come first, as it takes the element's transform, clip and opacity and derives the size of a
 * pixel from them. Shapes become a path with outward directions, and band lays contours of varying
 * opacity beside it; glyphs become one textured rectangle each. Both fill the shared vertex and
 * index lists, which submit passes on and empties, so indices can count from 0 in each shape.
 */
#include "platform/ui/drawing/painter.h"

#include <array>

#include "platform/ui/canvas.h"

namespace kelvard {
namespace {

/// Clockwise from the top, with Y down.
Vec2 heading(float degrees) { return {std::sin(toRadians(degrees)), -std::cos(toRadians(degrees))}; }

/// Enough for a quarter of a circle to stay within a tenth of a pixel.
int quarterSegments(float radiusInPixels) { return std::clamp(ceilToInt(std::sqrt(radiusInPixels) * 1.8f), 1, 40); }

// For a clockwise outline with Y down this points out of the shape: a top edge running right gives
// (0, -1). Coinciding points have no direction and give zero.
Vec2 outwardOf(Vec2 from, Vec2 to) {
  const float size = distance(from, to);
  return size > 0 ? Vec2(to.y - from.y, from.x - to.x) / size : Vec2(0);
}

}  // namespace

void Painter::begin(const Element& element) {
  toScreen_ = element.toScreen;
  clip_ = element.clip;
  alpha_ = element.alpha;
  highlight_ = element.highlight;
  const float scale = std::max({length(toScreen_[0]), length(toScreen_[1]), 0.001f});
  pixel_ = 1 / scale;
  // Text that grows or shrinks is stretched from a few sizes, or each frame would render all its glyphs anew.
  const float base = element.object ? canvasScale() : 1;
  // Rounds up to half steps of the base, with some tolerance. At 0.98 times the base, 1.96 - 0.2
  // rounds up to 2 and the glyphs keep the base size; at 1.2 times, 2.2 rounds up to 3 and they
  // are rendered at 1.5 times.
  glyphScale_ = base * std::max(std::ceil(scale / base * 2 - 0.2f), 1.0f) / 2;
  upright_ = distance(toScreen_[0], Vec2(glyphScale_, 0)) + distance(toScreen_[1], Vec2(0, glyphScale_)) < 1e-4f;
}

Outline Painter::roundedOutline(Rect rect, float radius) const {
  const auto snapped = [&](Vec2 point) {
    return upright_ ? unmapped(toScreen_, glm::floor(mapped(toScreen_, point) + 0.5f)) : point;
  };
  const Vec2 low = snapped({rect.x, rect.y});
  // At least a pixel in each direction, so that a thin line does not vanish when both its sides
  // snap to the same place.
  const Vec2 high = glm::max(snapped(Vec2(rect.x, rect.y) + rect.size()), low + pixel_);
  // A hair of each side stays straight, so that no two corners of the outline coincide.
  radius = std::min(radius, std::min(high.x - low.x, high.y - low.y) / 2 - 0.02f * pixel_);
  if (radius < pixel_) return {low, {high.x, low.y}, high, {low.x, high.y}};

  const Vec2 near = low + radius, far = high - radius;
  // Top right, bottom right, bottom left, top left: the order in which heading sweeps its four
  // quarters, starting upwards. A radius of 16 pixels takes 8 segments, so each corner adds 9
  // points.
  const std::array<Vec2, 4> middles = {Vec2(far.x, near.y), far, Vec2(near.x, far.y), near};
  const int segments = quarterSegments(radius / pixel_);
  Outline outline;
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= segments; ++step) {
      const float degrees = 90.0f * static_cast<float>(corner * segments + step) / static_cast<float>(segments);
      outline.push_back(middles[corner] + heading(degrees) * radius);
    }
  }
  return outline;
}

/// The first point is repeated at the end.
std::vector<Painter::PathPoint> Painter::pathAround(const Outline& outline) {
  std::vector<PathPoint> path;
  const size_t count = outline.size();
  for (size_t i = 0; i <= count; ++i) {
    const Vec2 point = outline[i % count];
    const Vec2 before = outwardOf(outline[(i + count - 1) % count], point);
    const Vec2 after = outwardOf(point, outline[(i + 1) % count]);
    // Dividing by 1 + dot makes both sides move out by the full offset: a right angle gives a
    // length of 1.41, a straight run 1. The lower bound of 0.1 limits the spike at a very sharp
    // corner.
    path.push_back({point, (before + after) / std::max(1 + dot(before, after), 0.1f)});
  }
  return path;
}

void Painter::fill(const Outline& outline, const Paint& paint) {
  // A blend is skipped only if both its ends are invisible.
  if (paint.color.a <= 0 && (paint.from == paint.to || paint.endColor.a <= 0)) return;
  // The fade is centred on the outline, so the shape looks as large as it was asked to be.
  const Contour rim[] = {{-pixel_ / 2, 1}, {pixel_ / 2, 0}};
  band(pathAround(outline), rim, paint, true);
}

void Painter::border(const Outline& outline, float thickness, const Paint& paint) {
  // Whole pixels keep all sides of a border equally thick; one that rounds to zero is still drawn,
  // as stroke widens it to a pixel.
  stroke(pathAround(outline), std::round(thickness / pixel_) * pixel_, paint);
}

void Painter::arc(Vec2 middle, float radius, float thickness, float startDegrees, float sweepDegrees,
                  const Paint& paint) {
  // In proportion to the sweep: at 8 segments for a quarter, 270 degrees take 24.
  const int segments = std::max(ceilToInt(static_cast<float>(quarterSegments(radius / pixel_)) * sweepDegrees / 90), 1);
  const auto pointAt = [&](float degrees, float alpha) {
    return PathPoint{middle + heading(degrees) * radius, heading(degrees), alpha};
  };
  // One pixel along the circle, in degrees. An open arc gets an invisible point this far beyond
  // each end, so its ends fade like its sides; a full circle must meet itself and gets none.
  const float rim = toDegrees(pixel_ / radius);
  std::vector<PathPoint> path;
  if (sweepDegrees < 360) path.push_back(pointAt(startDegrees - rim, 0));
  for (int step = 0; step <= segments; ++step) {
    path.push_back(pointAt(startDegrees + sweepDegrees * static_cast<float>(step) / static_cast<float>(segments), 1));
  }
  if (sweepDegrees < 360) path.push_back(pointAt(startDegrees + sweepDegrees + rim, 0));
  stroke(path, std::min(thickness, radius), paint);
}

void Painter::stroke(std::span<const PathPoint> path, float thickness, const Paint& paint) {
  // Fades in over a pixel at the inner edge and out over a pixel at the path. At the least
  // thickness the two opaque contours coincide.
  const float half = pixel_ / 2, inner = -std::max(thickness, pixel_);
  const Contour contours[] = {{inner - half, 0}, {inner + half, 1}, {-half, 1}, {half, 0}};
  band(path, contours, paint, false);
}

void Painter::shadow(Rect rect, float radius, float reach, Color color) {
  // It starts a little inside the shape and lower than it, as if lit from above.
  const float inset = std::min(reach / 2, std::min(rect.width, rect.height) / 4);
  rect = shrunk({rect.x, rect.y + reach / 4, rect.width, rect.height}, {inset, inset, inset, inset});
  std::array<Contour, 7> contours;
  for (size_t i = 0; i < contours.size(); ++i) {
    const float t = static_cast<float>(i) / (contours.size() - 1);
    // Opacity falls from 1 through 0.31 halfway to 0 and is level at both ends, so neither the
    // start nor the end of the fade shows as a line.
    contours[i] = {t * (reach + inset), (1 - t) * (1 - t) * (1 - t) * (1 + 3 * t)};
  }
  band(pathAround(roundedOutline(rect, std::max(radius - inset, reach / 2))), contours, {color}, true);
}

void Painter::band(std::span<const PathPoint> path, std::span<const Contour> contours, const Paint& paint, bool solid) {
  for (const PathPoint& point : path) {
    for (const Contour& contour : contours) {
      vertices_.push_back(vertex(point.position + point.outward * contour.offset, paint, contour.alpha * point.alpha));
    }
  }
  const auto across = static_cast<uint32_t>(contours.size());
  // Each path point owns a run of `across` vertices, and each run is joined to the next by two
  // triangles for every gap between contours. Nothing joins the last run to the first, which is
  // why closed paths repeat their first point.
  for (uint32_t here = 0, next = across; next < vertices_.size(); here = next, next += across) {
    // A fan from the first vertex fills the inside, which works only for convex shapes. The first
    // step is left out because its triangle would have no area.
    if (solid && here > 0) indices_.insert(indices_.end(), {0, here, next});
    for (uint32_t i = 0; i + 1 < across; ++i) {
      indices_.insert(indices_.end(), {here + i, here + i + 1, next + i + 1, here + i, next + i + 1, next + i});
    }
  }
  submit(paint.texture);
}

OverlayVertex Painter::vertex(Vec2 point, const Paint& paint, float alpha) const {
  const Vec2 run = paint.to - paint.from;
  // How far the point lies along the run: from (0, 0) to (0, 40), a point at y = 10 gives 400 /
  // 1600 = 0.25.
  const float along = run == Vec2(0) ? 0 : dot(point - paint.from, run) / dot(run, run);
  const Color color = lerp(paint.color, paint.endColor, along);
  const Vec2 uv =
      paint.texture ? (point - Vec2(paint.picture.x, paint.picture.y)) / paint.picture.size() : atlas_.whiteSpot();
  return {mapped(toScreen_, point), uv, color.withAlpha(color.a * alpha * alpha_)};
}

void Painter::glyphShadow(Glyph glyph, float size, Vec2 pen, float alpha) {
  // Lowered by a 24th of the size, 2 units at 48, but by no less than one.
  stamp(glyph, size, pen + Vec2(0, std::max(size / 24, 1.0f)), kBlack.withAlpha(0.6f * alpha), true);
}

void Painter::stamp(Glyph glyph, float size, Vec2 pen, Color color, bool blurred) {
  Vec2 origin = mapped(toScreen_, pen);
  int phase = 0;
  if (upright_) {
    // Read before the origin loses its fraction: x = 10.4 gives phase 1, a glyph rendered a third
    // of a pixel to the right and placed at 10. Shadows are too soft to need this and share one
    // cell.
    if (!blurred) phase = std::min(toInt(glm::fract(origin.x) * GlyphAtlas::kPhases), GlyphAtlas::kPhases - 1);
    origin = glm::floor(origin + Vec2(0, 0.5f));
  }
  // Must come before submit, which asks the atlas for its texture, as this call may begin a new
  // one.
  const auto [pixels, uv] = atlas_.cell(glyph, size * glyphScale_, phase, blurred);
  if (pixels.width <= 0) return;
  for (const Vec2& corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
    const Vec2 offset = (Vec2(pixels.x, pixels.y) + corner * pixels.size()) / glyphScale_;
    // The zero in Vec3 leaves out the translation, which origin already contains.
    vertices_.push_back({origin + toScreen_ * Vec3(offset, 0), Vec2(uv.x, uv.y) + corner * uv.size(),
                         color.withAlpha(color.a * alpha_)});
  }
  indices_ = {0, 1, 2, 0, 2, 3};
  submit(nullptr);
}

void Painter::submit(const Asset<Texture>& texture) {
  // Shapes without a picture use the atlas too, where vertex has pointed them at the white spot.
  overlay_.add(vertices_, indices_, texture ? texture : atlas_.texture(), clip_);
  vertices_.clear();
  indices_.clear();
}

}  // namespace kelvard
