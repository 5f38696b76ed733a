#pragma once

#include <glm/mat3x2.hpp>

#include "platform/math/bounds.h"

namespace kelvard {

class Layout;
class Rectangle;
class SceneObject;
class ScrollView;

/// A map of the plane: from canvas units to pixels, both from the top left.
using Affine = glm::mat3x2;

inline Vec2 mapped(const Affine& map, Vec2 point) { return map * Vec3(point, 1); }
/// Not finite where the map squashes everything flat.
Vec2 unmapped(const Affine& map, Vec2 point);
/// The smallest upright rectangle around the mapped one.
Rect mapped(const Affine& map, Rect rect);
Rect intersection(Rect a, Rect b);

/// Between pixels counted from the top and from the bottom of the screen.
Vec2 flipped(Vec2 point);
Rect flipped(Rect rect);

/// A shown interface object during one layout. Its pointers are good only until game code runs again.
struct Element {
  SceneObject* object = nullptr;
  int parent = -1;
  int end = 0;  // the index after its last descendant
  int firstWidget = 0, widgetCount = 0;

  // What its widgets say in `prepare`.
  const Rectangle* rectangle = nullptr;
  const Layout* layout = nullptr;
  ScrollView* scrollView = nullptr;
  bool hidden = false;
  bool clips = false;
  bool solid = false;       // stops pointers even without a listener
  bool seeThrough = false;  // nothing in it is solid; inherited
  bool inert = false;       // its listeners get no presses
  bool passive = false;     // its listeners do not count at all
  float alpha = 1;          // inherited
  float highlight = 0;      // how far its own image is lightened
  float zoom = 1;

  // What the layout finds.
  float naturalWidth = -1;
  Rect rect;
  Affine toScreen{1};
  Rect clip;  // pixels from the top left

  Rect screenBounds() const { return mapped(toScreen, rect); }
};

}  // namespace kelvard
