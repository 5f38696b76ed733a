#pragma once

#include <optional>

#include "platform/ui/widget.h"

namespace kelvard {

/// Where an interface object lies in its parent; an object without one behaves as if all fields were left out.
///
/// - With an `anchor` it sits at that side or corner, outside its parent's `Layout`, and fits its content.
/// - In a `Layout` it takes the next place: it fits its content along the flow and fills across it.
/// - Otherwise it fills its parent.
///
/// `width` and `height` overrule each of these. The object's own scale and its turn about Z apply around the middle;
/// its position is not used.
class Rectangle final : public Widget {
 public:
  std::optional<Align> anchor;
  Extent width, height;
  float minWidth = 0;
  float maxWidth = kInfinity;
  /// Kept free around it.
  Insets margin;
  /// Moves it from its place without moving anything else: canvas units, right and up.
  Vec2 offset{};

  void setSize(Vec2 size);
  /// In canvas units. Lays the interface out, so not for every frame; while hidden, the size that it was given.
  Vec2 size();
  /// In pixels from the bottom left; empty while hidden. Lays the interface out.
  Rect screenRect();
  /// The `offset` that would put its middle on this pixel, for dragging. Lays the interface out.
  Vec2 offsetToReach(Vec2 screenPoint);

  /// From now on its middle lies on this pixel, counted from the bottom left. Cheap enough for every frame.
  void setScreenPosition(Vec2 screenPoint) { pin_ = screenPoint; }
  const std::optional<Vec2>& screenPosition() const { return pin_; }
  /// An anchor between the named ones, 0..1 from the top left; for knobs.
  void slideTo(Vec2 fraction) { slide_ = fraction; }
  std::optional<Vec2> anchorFraction() const;

  static void describe(Type<Rectangle>& type);
  void prepare(Element& element) override;

 private:
  std::optional<Vec2> pin_;
  std::optional<Vec2> slide_;
};

/// Places its object's children one after the other, in the order of the hierarchy. Hidden ones leave no gap.
class Layout final : public Widget {
 public:
  enum class Flow { Column, Row, Grid };

  Flow flow = Flow::Column;
  Insets padding;
  float spacing = 0;
  /// Where the children gather when they leave room. Left out: a column's at the top, a row's at the left.
  std::optional<Align> align;
  /// A grid's cell size; as many go in a row as fit.
  Vec2 cell{100};
  /// Above 0, a grid has this many cells in a row, and they share its width.
  int columns = 0;

  static void describe(Type<Layout>& type);
  void prepare(Element& element) override;
};

}  // namespace kelvard
