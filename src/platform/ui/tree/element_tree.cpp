/*
 * Flattens the shown objects of the canvases into one list and answers searches over it. `layOut`
 * collects a canvas depth first, letting its widgets prepare their element, and places it before
 * the next canvas starts. `hit` walks the same list backwards, so what is drawn last is found
 * first. Element pointers and widget spans point into the two vectors, so they must not be kept
 * across another `layOut`.
 */
#include "platform/ui/tree/element_tree.h"

#include <algorithm>

#include "platform/render/screen.h"
#include "platform/ui/pointer.h"

namespace kelvard {
namespace {

// A nested canvas is collected on its own and would not notice that one around it is stopped, so
// the whole chain upward is asked.
bool isUnderHiddenCanvas(const Canvas& canvas) {
  const Ref<SceneObject> parent = canvas.object().parent();
  const Ref<Canvas> outer = parent ? parent->inParents<Canvas>() : nullptr;
  return outer && (!outer->isRunning() || isUnderHiddenCanvas(*outer));
}

bool listens(const Element& element) {
  return !element.passive && std::ranges::any_of(element.object->components(), [](const auto& component) {
    return component->isRunning() && dynamic_cast<PointerListener*>(component.get());
  });
}

}  // namespace

void ElementTree::layOut(std::span<const Ref<Canvas>> canvases) {
  elements_.clear();
  widgets_.clear();
  const Vec2 size = screenSize() / canvasScale();
  for (const Ref<Canvas>& canvas : canvases) {
    const int root = static_cast<int>(elements_.size());
    if (!isUnderHiddenCanvas(*canvas)) collect(canvas->object(), -1);
    // An inactive or hidden root adds no element, and then there is nothing to place.
    if (root < std::ssize(elements_)) place(root, {0, 0, size.x, size.y});
  }
}

void ElementTree::collect(SceneObject& object, int parent) {
  Element element{.object = &object, .parent = parent, .firstWidget = static_cast<int>(widgets_.size())};
  // Widgets are prepared before any child is collected, which keeps each element's widgets side by
  // side in `widgets_`, as `widgetsOf` needs.
  if (!object.isActive() || !prepareWidgets(element)) return;
  const int index = static_cast<int>(elements_.size());
  elements_.push_back(element);
  for (int i = 0; i < object.childCount(); ++i) collect(object.child(i), index);
  // Collecting children can move the vector's storage, so the element is reached by index again.
  elements_[index].end = static_cast<int>(elements_.size());
}

/// False if the element is not shown here; a canvas inside another is laid out on its own.
bool ElementTree::prepareWidgets(Element& element) {
  for (const auto& component : element.object->components()) {
    // The root has parent -1, so its own canvas does not shut it out.
    if (element.parent >= 0 && componentCast<Canvas>(*component)) return false;
    auto* widget = component->isRunning() ? dynamic_cast<Widget*>(component.get()) : nullptr;
    if (!widget) continue;
    widget->guarded([&] { widget->prepare(element); });
    widgets_.push_back(widget);
    ++element.widgetCount;
  }
  return !element.hidden;
}

std::span<Widget* const> ElementTree::widgetsOf(const Element& element) const {
  return std::span(widgets_).subspan(element.firstWidget, element.widgetCount);
}

const Element* ElementTree::parentOf(const Element& element) const {
  return element.parent < 0 ? nullptr : &elements_[element.parent];
}

const Element* ElementTree::find(const SceneObject& object) const {
  const auto found = std::ranges::find(elements_, &object, &Element::object);
  return found == elements_.end() ? nullptr : &*found;
}

const Element* ElementTree::hit(Vec2 screenPoint) const {
  const Vec2 pixel = flipped(screenPoint);
  for (auto element = elements_.rbegin(); element != elements_.rend(); ++element) {
    if (element->alpha <= 0 || !element->clip.contains(pixel)) continue;
    // The point is taken back through the map, so a turned element is tested by its own shape and
    // not by its bounds.
    if (!element->rect.contains(unmapped(element->toScreen, pixel))) continue;
    // `seeThrough` cancels only solidity; an element that listens still stops the pointer.
    if ((element->solid && !element->seeThrough) || listens(*element)) return &*element;
  }
  return nullptr;
}

const Element* ElementTree::receiverOf(const Element* element) const {
  while (element && !listens(*element)) element = parentOf(*element);
  return element;
}

}  // namespace kelvard
