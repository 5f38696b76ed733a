/*
 * Maps points and rectangles between canvas units and pixels, and converts between pixels counted
 * from the top and from the bottom.
 */
#include "platform/ui/tree/element.h"

#include "platform/render/screen.h"

namespace kelvard {

Vec2 unmapped(const Affine& map, Vec2 point) { return glm::inverse(glm::mat2(map[0], map[1])) * (point - map[2]); }

Rect mapped(const Affine& map, Rect rect) {
  // Absolute values make turned sides add up: 100 by 20 after a quarter turn is 20 by 100.
  const Vec2 size = glm::abs(map[0]) * rect.width + glm::abs(map[1]) * rect.height;
  const Vec2 corner = mapped(map, rect.center()) - size / 2.0f;
  return {corner.x, corner.y, size.x, size.y};
}

Rect intersection(Rect a, Rect b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const float right = std::min(a.x + a.width, b.x + b.width), bottom = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give a zero size, never a negative one.
  return {left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f)};
}

Vec2 flipped(Vec2 point) { return {point.x, screenSize().y - point.y}; }
Rect flipped(Rect rect) { return {rect.x, screenSize().y - rect.y - rect.height, rect.width, rect.height}; }

}  // namespace kelvard
