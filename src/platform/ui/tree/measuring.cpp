/*
 * Works out how much space elements want and how much they take of a room that they are offered.
 * The natural sizes come from children and widgets, the wanted ones let a size in units go first,
 * and `widthIn` and `heightIn` also weigh the room and the margins. They call one another down the
 * tree, and `rowSlots` and `columnSlots` use them to share out a flow. Widths never ask for
 * heights, while a height always needs its width first.
 */
#include "platform/ui/tree/element_tree.h"
#include "platform/ui/tree/layout_rules.h"

// Widths are settled before heights, since wrapped text and grids grow taller as they get narrower.

namespace kelvard {
namespace {

using enum Extent::Kind;

float limited(const Element& element, float width) {
  if (!element.rectangle) return width;
  // The minimum is applied last, so it wins where it is larger than the maximum.
  return std::max(std::min(width, element.rectangle->maxWidth), element.rectangle->minWidth);
}

bool hasFlow(const Element& element, Layout::Flow flow) { return element.layout && element.layout->flow == flow; }
Vec2 paddingOf(const Element& element) { return element.layout ? element.layout->padding.total() : Vec2(0); }

}  // namespace

std::vector<ElementTree::Slot> ElementTree::flowOf(int index) const {
  std::vector<Slot> slots;
  for (int child = index + 1; child < elements_[index].end; child = elements_[child].end) {
    if (!isAnchored(elements_[child])) slots.push_back({child, 0});
  }
  return slots;
}

float ElementTree::naturalWidth(int index) {
  Element& element = elements_[index];
  // The natural width does not depend on the room, so it is measured once per layout; -1 means not
  // yet. Heights change with the width and are not kept.
  if (element.naturalWidth >= 0) return element.naturalWidth;
  float width = naturalWidthOfChildren(index) + paddingOf(element).x;
  for (const Widget* widget : widgetsOf(element)) width = std::max(width, widget->contentWidth());
  return element.naturalWidth = width;
}

float ElementTree::naturalWidthOfChildren(int index) {
  const Element& element = elements_[index];
  const std::vector<Slot> slots = flowOf(index);
  if (hasFlow(element, Layout::Flow::Grid)) {
    // Without a column count, the grid wants all its cells side by side: four cells of 50 with a
    // spacing of 10 want 230.
    const size_t columns = element.layout->columns > 0 ? element.layout->columns : slots.size();
    return static_cast<float>(columns) * element.layout->cell.x + gapsBetween(columns, *element.layout);
  }
  const bool isRow = hasFlow(element, Layout::Flow::Row);
  float width = isRow ? gapsBetween(slots.size(), *element.layout) : 0;
  for (const Slot& slot : slots) {
    const float taken = wantedWidth(slot.index) + marginOf(elements_[slot.index]).total().x;
    // A row adds its children up and anything else takes the widest. Children of 50 and 30 with a
    // spacing of 10 want 90 in a row and 50 in a column.
    width = isRow ? width + taken : std::max(width, taken);
  }
  return width;
}

float ElementTree::naturalHeight(int index, float width) {
  const Element& element = elements_[index];
  const float room = width - paddingOf(element).x;
  const bool isRow = hasFlow(element, Layout::Flow::Row), isColumn = hasFlow(element, Layout::Flow::Column);
  // A row has to share out its width first, since a child that was squeezed there may wrap and
  // grow taller.
  const std::vector<Slot> slots = isRow ? rowSlots(index, room) : flowOf(index);
  float height = isColumn ? gapsBetween(slots.size(), *element.layout) : 0;
  for (const auto& [child, length] : slots) {
    const float childWidth = isRow ? length : widthIn(child, room, Fill);
    const float taken = wantedHeight(child, childWidth) + marginOf(elements_[child]).total().y;
    height = isColumn ? height + taken : std::max(height, taken);
  }
  // Cells have a set height, so the number of rows replaces what the children wanted.
  if (hasFlow(element, Layout::Flow::Grid)) height = gridHeight(*element.layout, slots.size(), room);
  height += paddingOf(element).y;
  // The widgets' own content shares the space with the children, so the taller one counts and not
  // the sum.
  for (const Widget* widget : widgetsOf(element)) height = std::max(height, widget->contentHeight(width));
  return height;
}

float ElementTree::wantedWidth(int index) {
  const Extent width = widthOf(elements_[index]);
  // No room is known here, so `Fill` and `Fraction` fall back to the content's width. A width in
  // units ignores the minimum and maximum.
  return width.kind == Units ? width.amount : limited(elements_[index], naturalWidth(index));
}

float ElementTree::wantedHeight(int index, float width) {
  const Extent height = heightOf(elements_[index]);
  return height.kind == Units ? height.amount : naturalHeight(index, width);
}

float ElementTree::widthIn(int index, float room, Extent::Kind usual) {
  const Element& element = elements_[index];
  const Extent width = widthOf(element);
  const Extent::Kind kind = width.kind == Unset ? usual : width.kind;
  room = std::max(room - marginOf(element).total().x, 0.0f);
  if (kind == Units) return width.amount;
  // A room of zero does not limit the width; the content then keeps its natural one.
  if (kind == Fit) return limited(element, room > 0 ? std::min(naturalWidth(index), room) : naturalWidth(index));
  // Margins come off before the fraction: half of a room of 200 with margins of 20 is 90.
  return limited(element, kind == Fraction ? room * width.amount : room);
}

float ElementTree::heightIn(int index, float room, float width, Extent::Kind usual) {
  const Extent height = heightOf(elements_[index]);
  const Extent::Kind kind = height.kind == Unset ? usual : height.kind;
  room = std::max(room - marginOf(elements_[index]).total().y, 0.0f);
  if (kind == Units || kind == Fit) return wantedHeight(index, width);
  // Unlike widths, heights have no minimum or maximum applied.
  return kind == Fraction ? room * height.amount : room;
}

/// Those that fill share what the others leave; where nothing is left, those that fit their content give way.
std::vector<ElementTree::Slot> ElementTree::rowSlots(int index, float room) {
  std::vector<Slot> slots = flowOf(index);
  room -= gapsBetween(slots.size(), *elements_[index].layout);
  const auto kindOf = [&](const Slot& slot) { return widthOf(elements_[slot.index]).kind; };
  const auto yields = [&](const Slot& slot) { return kindOf(slot) == Unset || kindOf(slot) == Fit; };
  // `left` is what remains after fixed lengths and all margins, and goes below zero when the row
  // is too full. `yielding` sums the lengths that may shrink.
  float left = room, yielding = 0, fillers = 0;
  for (Slot& slot : slots) {
    slot.length = kindOf(slot) == Fill ? 0 : widthIn(slot.index, room, Fit);
    left -= slot.length + marginOf(elements_[slot.index]).total().x;
    if (kindOf(slot) == Fill) ++fillers;
    if (yields(slot)) yielding += slot.length;
  }
  for (Slot& slot : slots) {
    // A filler stopped by its maximum does not pass the rest on to the others; `placeRow` finds it
    // as spare space.
    if (kindOf(slot) == Fill) slot.length = limited(elements_[slot.index], std::max(left, 0.0f) / fillers);
    // Lengths of 200 and 100 in a room of 240 leave -60, so both shrink by 1 - 60 / 300 = 0.8, to
    // 160 and 80. Widths in units or fractions keep their size.
    if (yields(slot) && left < 0 && yielding > 0) slot.length *= clamp01(1 + left / yielding);
  }
  return slots;
}

std::vector<ElementTree::Slot> ElementTree::columnSlots(int index, Vec2 room) {
  std::vector<Slot> slots = flowOf(index);
  room.y -= gapsBetween(slots.size(), *elements_[index].layout);
  const auto fills = [&](const Slot& slot) { return heightOf(elements_[slot.index]).kind == Fill; };
  float left = room.y, fillers = 0;
  for (Slot& slot : slots) {
    // The width is settled as `placeColumn` will settle it, so that the height measured here fits
    // the width the child really gets.
    slot.length = fills(slot) ? 0 : heightIn(slot.index, room.y, widthIn(slot.index, room.x, Fill), Fit);
    left -= slot.length + marginOf(elements_[slot.index]).total().y;
    if (fills(slot)) ++fillers;
  }
  for (Slot& slot : slots) {
    // In a room of 300, a child of 100 leaves 100 for each of two fillers. When nothing is left
    // they get 0, and the others keep their height and run past the end.
    if (fills(slot)) slot.length = std::max(left, 0.0f) / fillers;
  }
  return slots;
}

}  // namespace kelvard
