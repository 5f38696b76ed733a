#pragma once

#include <span>
#include <vector>

#include "platform/content/model.h"
#include "platform/render/overlay.h"
#include "platform/ui/drawing/glyph_atlas.h"
#include "platform/ui/tree/element.h"

namespace kelvard {

/// The corners of a convex shape, clockwise.
using Outline = std::vector<Vec2>;

struct Paint {
  Color color;
  /// Where `from` and `to` differ, the colour blends into this one between them.
  Color endColor;
  Vec2 from{}, to{};
  Asset<Texture> texture;
  Rect picture;  // where the whole texture lies
};

/// Turns shapes and glyphs into the overlay's triangles. Edges are smoothed by a rim one pixel wide that fades out.
/// It is given canvas units, and draws them as the element that it has last begun says.
class Painter {
 public:
  Painter(Overlay& overlay, GlyphAtlas& atlas) : overlay_(overlay), atlas_(atlas) {}

  void begin(const Element& element);
  /// Narrows the clip until the next `begin`.
  void clipTo(Rect rect) { clip_ = intersection(clip_, mapped(toScreen_, rect)); }
  float highlight() const { return highlight_; }

  /// With its sides moved onto whole pixels.
  Outline roundedOutline(Rect rect, float radius) const;

  void fill(const Outline& outline, const Paint& paint);
  /// Along the inside of the outline.
  void border(const Outline& outline, float thickness, const Paint& paint);
  /// Degrees count clockwise from the top.
  void arc(Vec2 middle, float radius, float thickness, float startDegrees, float sweepDegrees, const Paint& paint);
  void shadow(Rect rect, float radius, float reach, Color color);

  /// The pen is on the baseline.
  void glyph(Glyph glyph, float size, Vec2 pen, Color color) { stamp(glyph, size, pen, color, false); }
  void glyphShadow(Glyph glyph, float size, Vec2 pen, float alpha);

 private:
  /// A line that runs beside a path, so far out from it, and how opaque it is.
  struct Contour {
    float offset;
    float alpha;
  };
  struct PathPoint {
    Vec2 position;
    Vec2 outward;  // longer than 1 at a corner, so that the sides move out evenly
    float alpha = 1;
  };

  static std::vector<PathPoint> pathAround(const Outline& outline);
  /// Joins each contour to the next. A `solid` shape is also filled inside the first.
  void band(std::span<const PathPoint> path, std::span<const Contour> contours, const Paint& paint, bool solid);
  void stroke(std::span<const PathPoint> path, float thickness, const Paint& paint);
  OverlayVertex vertex(Vec2 point, const Paint& paint, float alpha) const;
  void stamp(Glyph glyph, float size, Vec2 pen, Color color, bool blurred);
  void submit(const Asset<Texture>& texture);

  Overlay& overlay_;
  GlyphAtlas& atlas_;
  Affine toScreen_{1};
  Rect clip_;
  float alpha_ = 1;
  float highlight_ = 0;
  float pixel_ = 1;       // canvas units
  float glyphScale_ = 1;  // pixels for a canvas unit at which glyphs are rendered
  bool upright_ = true;   // neither turned nor scaled beyond `glyphScale_`
  std::vector<OverlayVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace kelvard
