/*
 * Hands the placement settings of an object to its layout element, and answers questions about the
 * place that it got. `prepare` only leaves a pointer to the component in the element. The queries
 * go the other way: they lay the interface out and read the result, so they reflect changes made
 * just before.
 */
#include "platform/ui/rectangle.h"

#include "platform/scene/type.h"
#include "platform/ui/inspection.h"
#include "platform/ui/user_interface.h"

namespace kelvard {

// `pin_` and `slide_` are not among the fields; they are set through `setScreenPosition` and
// `slideTo`.
void Rectangle::describe(Type<Rectangle>& type) {
  type.field("anchor", &Rectangle::anchor)
      .field("width", &Rectangle::width)
      .field("height", &Rectangle::height)
      .field("minWidth", &Rectangle::minWidth)
      .field("maxWidth", &Rectangle::maxWidth)
      .field("margin", &Rectangle::margin)
      .field("offset", &Rectangle::offset);
}

void Rectangle::prepare(Element& element) { element.rectangle = this; }

std::optional<Vec2> Rectangle::anchorFraction() const {
  // A slide overrules a named anchor. An object that is only pinned reports the middle, so that it
  // counts as anchored too.
  if (slide_) return slide_;
  if (anchor) return fractionOf(*anchor);
  return pin_ ? std::optional(Vec2(0.5f)) : std::nullopt;
}

void Rectangle::setSize(Vec2 size) {
  width = {Extent::Kind::Units, size.x};
  height = {Extent::Kind::Units, size.y};
}

Vec2 Rectangle::size() {
  if (const Element* element = object().isActive() ? userInterface().layOut().find(object()) : nullptr) {
    return element->rect.size();
  }
  // Without a laid-out element only plain units are known; a percentage, `fit`, `fill` or unset
  // side gives 0.
  const auto given = [](Extent extent) { return extent.kind == Extent::Kind::Units ? extent.amount : 0; };
  return {given(width), given(height)};
}

Rect Rectangle::screenRect() { return screenRectOf(object()).value_or(Rect()); }

Vec2 Rectangle::offsetToReach(Vec2 screenPoint) {
  const ElementTree& tree = userInterface().layOut();
  const Element* element = tree.find(object());
  if (!element || element->parent < 0) return offset;
  // The pixel is brought into the parent's space, where `rect` is measured. The difference is
  // added to the present offset, with y negated because the layout counts down and `offset` up: 5
  // units further down lowers `offset.y` by 5.
  const Vec2 shift = unmapped(tree.parentOf(*element)->toScreen, flipped(screenPoint)) - element->rect.center();
  return offset + Vec2(shift.x, -shift.y);
}

void Layout::describe(Type<Layout>& type) {
  type.field("flow", &Layout::flow)
      .field("padding", &Layout::padding)
      .field("spacing", &Layout::spacing)
      .field("align", &Layout::align)
      .field("cell", &Layout::cell)
      .field("columns", &Layout::columns);
}

void Layout::prepare(Element& element) { element.layout = this; }

}  // namespace kelvard
