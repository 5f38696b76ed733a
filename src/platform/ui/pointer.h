#pragma once

#include "platform/math/vector.h"

namespace kelvard {

/// What a finger, or the mouse with its left button, did. Pixels from the bottom left.
struct PointerEvent {
  Vec2 position{};
  Vec2 delta{};  ///< Since the last drag event.
  /// Real seconds since launch; 0 in a click that code made up.
  double clickTime = 0;
};

/// A component that also derives from this hears of pointers over its object's rectangle, while it is running.
/// A press goes to the nearest object, from the one that was hit upward, that has a listener.
class PointerListener {
 public:
  virtual void onPointerDown(const PointerEvent&) {}
  /// Follows every `onPointerDown`, wherever the pointer is by then.
  virtual void onPointerUp(const PointerEvent&) {}
  /// Pressed and released on the object, without scrolling in between.
  virtual void onPointerClick(const PointerEvent&) {}
  /// A finger enters when it lands and leaves when it lifts. The ancestors of the object hit are told too.
  virtual void onPointerEnter(const PointerEvent&) {}
  virtual void onPointerExit(const PointerEvent&) {}

  /// Without this, a press that moves is handed on to the nearest ancestor that does take drags.
  virtual bool takesDrags() const { return false; }
  virtual void onPointerDrag(const PointerEvent&) {}

 protected:
  ~PointerListener() = default;
};

}  // namespace kelvard
