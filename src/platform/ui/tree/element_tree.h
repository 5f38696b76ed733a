#pragma once

#include <span>
#include <vector>

#include "platform/ui/canvas.h"
#include "platform/ui/tree/element.h"

namespace kelvard {

/// All shown interface objects, laid out, in the order in which they are drawn. Parents come before their children.
class ElementTree {
 public:
  /// The canvases come from the back to the front.
  void layOut(std::span<const Ref<Canvas>> canvases);

  std::span<const Element> elements() const { return elements_; }
  std::span<Widget* const> widgetsOf(const Element& element) const;
  const Element* parentOf(const Element& element) const;
  const Element* find(const SceneObject& object) const;

  /// The frontmost element that stops a pointer at this pixel, counted from the bottom left.
  const Element* hit(Vec2 screenPoint) const;
  /// The nearest element from this one upward that has a listener.
  const Element* receiverOf(const Element* element) const;

 private:
  /// A child's place along its parent's flow.
  struct Slot {
    int index;
    float length;  // without its margins
  };

  void collect(SceneObject& object, int parent);
  bool prepareWidgets(Element& element);

  // measuring.cpp
  std::vector<Slot> flowOf(int index) const;
  float naturalWidth(int index);
  float naturalWidthOfChildren(int index);
  float naturalHeight(int index, float width);
  float wantedWidth(int index);
  float wantedHeight(int index, float width);
  /// The size that it takes of a room that includes its margins; `usual` stands in for an extent that is left out.
  float widthIn(int index, float room, Extent::Kind usual);
  float heightIn(int index, float room, float width, Extent::Kind usual);
  std::vector<Slot> rowSlots(int index, float room);
  std::vector<Slot> columnSlots(int index, Vec2 room);

  // arranging.cpp
  void place(int index, Rect rect);
  void placeChildren(int index);
  void placeAlone(int index, Rect room);
  void placeScrolled(int index, Rect window, ScrollView& view);
  void placeRow(int index, Rect room);
  void placeColumn(int index, Rect room);
  void placeGrid(int index, Rect room);

  std::vector<Element> elements_;
  std::vector<Widget*> widgets_;
};

}  // namespace kelvard
