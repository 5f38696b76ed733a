#include "platform/render/trail_renderer.h"

#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kLeastStep = 0.05f;  // metres between two points
/// Of its distance from the eye: about a pixel, so that a far tracer does not break up.
constexpr float kLeastWidth = 0.003f;

}  // namespace

void TrailRenderer::describe(Type<TrailRenderer>& type) {
  using Self = TrailRenderer;
  type.field("time", &Self::time).field("width", &Self::width).field("colors", &Self::colors);
  type.field("glow", &Self::glow).field("lit", &Self::lit).field("emitting", &Self::emitting);
  type.field("texture", &Self::texture);
}

void TrailRenderer::validate() const {
  if (colors.empty() || time <= 0) throw std::invalid_argument("a trail needs `colors` and a `time` above 0");
}

void TrailRenderer::onEnable() {
  Listed::onEnable();
  clear();
}

void TrailRenderer::onFirstFrame() { notePosition(); }

void TrailRenderer::afterFrame() {
  notePosition();
  while (points_.size() > 1 && points_[1].time < clocks().game - time) points_.erase(points_.begin());
}

void TrailRenderer::notePosition() {
  const Vec3 position = object().position();
  if (!emitting || (!points_.empty() && distance(points_.back().position, position) < kLeastStep)) return;
  // A first point was reached before this frame's move.
  points_.push_back({position, clocks().game - (points_.empty() ? frameTime() : 0)});
}

TrailRenderer::Edge TrailRenderer::edgeAt(size_t index, const Eye& eye) const {
  const Point& point = points_[index];
  const Vec3 along =
      points_[std::min(index + 1, points_.size() - 1)].position - points_[index > 0 ? index - 1 : 0].position;
  const float progress = static_cast<float>(clocks().game - point.time) / time;
  const Vec3 sight = point.position - eye.position;
  const float breadth = std::max(lerp(width.x, width.y, progress), length(sight) * kLeastWidth);
  const Vec3 side = normalized(cross(along, sight)) * (breadth / 2);
  return {point.position - side, point.position + side, colorAlong(colors, progress)};
}

void TrailRenderer::addSprites(const Eye& eye, std::vector<SpriteQuad>& sprites) const {
  for (size_t i = 1; i < points_.size(); ++i) {
    const Edge older = edgeAt(i - 1, eye), newer = edgeAt(i, eye);
    // The middle row of the texture, or of the soft dot, gives the ribbon its soft sides.
    sprites.push_back({{older.left, older.right, newer.right, newer.left},
                       older.color,
                       newer.color,
                       {texture ? &texture : nullptr, glow, lit},
                       0.5f,
                       0.5f});
  }
}

}  // namespace kelvard
