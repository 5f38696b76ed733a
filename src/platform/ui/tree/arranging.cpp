/*
 * Gives the collected elements their final rectangles in canvas units, their maps to pixels and
 * their clips. `place` settles one element, then `placeChildren` shares its rectangle out by
 * scroll view, anchor or flow, and each of those ways ends in `place` again, so control runs from
 * the root down. A parent's map, clip and alpha must be final before its children are placed,
 * because they build on them. Sizes come from the measuring methods, which work on the same
 * elements.
 */
#include "platform/render/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tree/element_tree.h"
#include "platform/ui/tree/layout_rules.h"

namespace kelvard {
namespace {

using enum Extent::Kind;

Rect alignedIn(Rect room, Insets margin, Vec2 size, Vec2 fraction) {
  // The fraction shares out the space left after margins and size. In a room 100 wide, a left
  // margin of 10 and a width of 40 leave 50, so a fraction of 0.5 puts x at 10 + 25 = 35.
  // Something too large leaves a negative rest and hangs over the edge.
  const Vec2 corner =
      Vec2(room.x + margin.left, room.y + margin.top) + (room.size() - margin.total() - size) * fraction;
  return {corner.x, corner.y, size.x, size.y};
}

/// The parent's map, after the object's own scale and turn about the middle of its rectangle.
Affine posed(const Affine& outer, const Element& element) {
  const Vec3 scale = element.object->localScale() * element.zoom;
  const Vec3 right = element.object->localRotation() * kRight, up = element.object->localRotation() * kUp;
  // The scene's y points up and the canvas's points down, so the cross terms change sign. The
  // second column is where the canvas's downward axis goes.
  const glm::mat2 own(Vec2(right.x, -right.y) * scale.x, Vec2(-up.x, up.y) * scale.y);
  const glm::mat2 both = glm::mat2(outer[0], outer[1]) * own;
  const Vec2 middle = element.rect.center();
  // The shift is chosen so that the middle lands where the parent's map alone would put it. Scale
  // and turn therefore leave the middle in place.
  return {both[0], both[1], mapped(outer, middle) - both * middle};
}

Rect moved(Rect rect, const Rectangle& rectangle, const Affine& outer) {
  Vec2 shift(rectangle.offset.x, -rectangle.offset.y);
  // A pin replaces the place that the layout chose: its pixel is brought back into the parent's
  // units and the old centre is taken off. The offset still applies on top.
  if (const auto& pin = rectangle.screenPosition()) shift += unmapped(outer, flipped(*pin)) - rect.center();
  return {rect.x + shift.x, rect.y + shift.y, rect.width, rect.height};
}

Element wholeScreen() {
  const Vec2 size = screenSize();
  return {.toScreen = Affine(canvasScale()), .clip = {0, 0, size.x, size.y}};
}

}  // namespace

void ElementTree::place(int index, Rect rect) {
  Element& element = elements_[index];
  const Element& outer = element.parent < 0 ? wholeScreen() : elements_[element.parent];
  element.rect = element.rectangle ? moved(rect, *element.rectangle, outer.toScreen) : rect;
  element.toScreen = posed(outer.toScreen, element);
  // Only the parent's `clips` counts here, so an element that clips cuts its children and not
  // itself. The bounds are upright, so a turned parent clips by the box around it.
  element.clip = outer.clips ? intersection(outer.clip, outer.screenBounds()) : outer.clip;
  // Half opacity under half opacity becomes 0.25.
  element.alpha *= outer.alpha;
  element.seeThrough |= outer.seeThrough;
  placeChildren(index);
}

void ElementTree::placeChildren(int index) {
  const Element& element = elements_[index];
  // Stepping to `end` skips a child's descendants, so this visits direct children only.
  for (int child = index + 1; child < element.end; child = elements_[child].end) {
    if (element.scrollView && element.scrollView->content == elements_[child].object) {
      placeScrolled(child, element.rect, *element.scrollView);
    } else if (!element.layout || isAnchored(elements_[child])) {
      placeAlone(child, element.rect);
    }
  }
  if (!element.layout) return;
  const Rect room = shrunk(element.rect, element.layout->padding);
  if (element.layout->flow == Layout::Flow::Row) return placeRow(index, room);
  element.layout->flow == Layout::Flow::Column ? placeColumn(index, room) : placeGrid(index, room);
}

void ElementTree::placeAlone(int index, Rect room) {
  const Element& element = elements_[index];
  // Without an extent of its own, an anchored child hugs its content and a free one fills the
  // parent.
  const Extent::Kind usual = isAnchored(element) ? Fit : Fill;
  const float width = widthIn(index, room.width, usual);
  const Vec2 size(width, heightIn(index, room.height, width, usual));
  const Vec2 fraction = isAnchored(element) ? *element.rectangle->anchorFraction() : Vec2(0.5f);
  place(index, alignedIn(room, marginOf(element), size, fraction));
}

void ElementTree::placeScrolled(int index, Rect window, ScrollView& view) {
  const int axis = view.horizontal ? 0 : 1;
  const Insets margin = marginOf(elements_[index]);
  const float width = view.horizontal ? wantedWidth(index) : widthIn(index, window.width, Fill);
  Vec2 size(width, heightIn(index, window.height, width, view.horizontal ? Fill : Fit));
  // Content shorter than the window is stretched to it along the scrolling axis, so there is
  // nothing to scroll.
  size[axis] = std::max(size[axis], (window.size() - margin.total())[axis]);
  Rect rect = alignedIn(window, margin, size, Vec2(0));
  (view.horizontal ? rect.x : rect.y) -= view.settle(window.size()[axis], (size + margin.total())[axis]);
  place(index, rect);
}

void ElementTree::placeRow(int index, Rect room) {
  const Layout& layout = *elements_[index].layout;
  const Vec2 fraction = fractionOf(layout.align.value_or(Align::Left));
  const std::vector<Slot> slots = rowSlots(index, room.width);
  // Whatever the slots, margins and gaps leave over moves the whole row. In a room of 200, two
  // slots of 50 with a spacing of 10 leave 90, so centring starts them at 45 and 105.
  float spare = room.width - gapsBetween(slots.size(), layout);
  for (const Slot& slot : slots) spare -= slot.length + marginOf(elements_[slot.index]).total().x;
  room.x += spare * fraction.x;
  for (const auto& [child, width] : slots) {
    const Insets margin = marginOf(elements_[child]);
    // The horizontal fraction is 0 because `room.x` already marks where this child begins.
    place(child, alignedIn(room, margin, {width, heightIn(child, room.height, width, Fill)}, {0, fraction.y}));
    room.x += width + margin.total().x + layout.spacing;
  }
}

void ElementTree::placeColumn(int index, Rect room) {
  const Layout& layout = *elements_[index].layout;
  const Vec2 fraction = fractionOf(layout.align.value_or(Align::Top));
  const std::vector<Slot> slots = columnSlots(index, room.size());
  float spare = room.height - gapsBetween(slots.size(), layout);
  for (const Slot& slot : slots) spare -= slot.length + marginOf(elements_[slot.index]).total().y;
  // As in a row, the spare length is spent once, before the first child. A negative rest moves the
  // start above the room unless the fraction is 0.
  room.y += spare * fraction.y;
  for (const auto& [child, height] : slots) {
    const Insets margin = marginOf(elements_[child]);
    place(child, alignedIn(room, margin, {widthIn(child, room.width, Fill), height}, {fraction.x, 0}));
    room.y += height + margin.total().y + layout.spacing;
  }
}

void ElementTree::placeGrid(int index, Rect room) {
  const Layout& layout = *elements_[index].layout;
  const std::vector<Slot> slots = flowOf(index);
  const size_t columns = gridColumns(layout, room.width), used = std::min(columns, slots.size());
  Vec2 cell = layout.cell;
  // A fixed column count overrides the cell's width: three columns in 320 with a spacing of 10 get
  // 300 / 3 = 100 each.
  if (layout.columns > 0) cell.x = (room.width - gapsBetween(columns, layout)) / static_cast<float>(columns);
  // Only the columns in use count, so two cells in a grid of five are aligned as a block two wide.
  const Vec2 size(static_cast<float>(used) * cell.x + gapsBetween(used, layout),
                  gridHeight(layout, slots.size(), room.width));
  const Rect block = alignedIn(room, {}, size, fractionOf(layout.align.value_or(Align::TopLeft)));
  for (size_t i = 0; i < slots.size(); ++i) {
    // Cells run left to right, then down: with three columns, cell 5 is in column 2 of row 1.
    const Vec2 corner = Vec2(block.x, block.y) + Vec2(i % columns, i / columns) * (cell + layout.spacing);
    place(slots[i].index, {corner.x, corner.y, cell.x, cell.y});
  }
}

}  // namespace kelvard
