#pragma once

#include "platform/math/bounds.h"
#include "platform/scene/component.h"

// The values that content places interface objects with. A canvas unit is a pixel at 1280x720.

namespace kelvard {

template <class T>
struct FieldForm;

enum class Align { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// 0, 0.5 or 1 on each axis, from the top left.
inline Vec2 fractionOf(Align align) {
  const int index = static_cast<int>(align);
  return Vec2(index % 3, index / 3) * 0.5f;
}

/// A width or height: canvas units, `40%` of the room in the parent, `fit` (its content) or `fill` (the room left).
struct Extent {
  enum class Kind { Unset, Units, Fraction, Fit, Fill };

  Kind kind = Kind::Unset;
  float amount = 0;
};

/// Written as one number, as [left and right, top and bottom], or as [left, top, right, bottom].
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;

  Vec2 total() const { return {left + right, top + bottom}; }
};

/// Rectangles of the layout count from the top left.
inline Rect shrunk(Rect rect, Insets by) {
  return {rect.x + by.left, rect.y + by.top, std::max(rect.width - by.total().x, 0.0f),
          std::max(rect.height - by.total().y, 0.0f)};
}

template <>
struct FieldForm<Extent> {
  static void load(Extent& extent, const Node& node, SceneObject*);
};

template <>
struct FieldForm<Insets> {
  static void load(Insets& insets, const Node& node, SceneObject*);
};

}  // namespace kelvard
