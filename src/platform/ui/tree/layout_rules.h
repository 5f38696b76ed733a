#pragma once

#include "platform/ui/rectangle.h"
#include "platform/ui/tree/element.h"

// What measuring and arranging both read from an element, whether or not its object has a `Rectangle`.

namespace kelvard {

inline Insets marginOf(const Element& element) { return element.rectangle ? element.rectangle->margin : Insets(); }
inline Extent widthOf(const Element& element) { return element.rectangle ? element.rectangle->width : Extent(); }
inline Extent heightOf(const Element& element) { return element.rectangle ? element.rectangle->height : Extent(); }

/// Placed by itself, not by its parent's flow.
inline bool isAnchored(const Element& element) { return element.rectangle && element.rectangle->anchorFraction(); }

inline float gapsBetween(size_t count, const Layout& layout) {
  return count > 1 ? layout.spacing * static_cast<float>(count - 1) : 0;
}

inline size_t gridColumns(const Layout& layout, float width) {
  if (layout.columns > 0) return layout.columns;
  return std::max(1, floorToInt((width + layout.spacing) / (layout.cell.x + layout.spacing) + 0.001f));
}

inline float gridHeight(const Layout& layout, size_t cells, float width) {
  const size_t columns = gridColumns(layout, width), rows = (cells + columns - 1) / columns;
  return static_cast<float>(rows) * layout.cell.y + gapsBetween(rows, layout);
}

}  // namespace kelvard
