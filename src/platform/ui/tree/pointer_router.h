#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "platform/ui/pointer.h"
#include "platform/ui/tree/element_tree.h"

namespace kelvard {

/// Turns the presses and moves of any number of pointers into calls of `PointerListener`s.
class PointerRouter {
 public:
  using Id = std::int64_t;
  static constexpr Id kMouse = std::numeric_limits<Id>::min();
  /// The finger that Escape and the back key lend to a back button.
  static constexpr Id kBackKey = kMouse + 1;

  /// Says whether the interface took the press.
  bool press(Id id, Vec2 position);
  void move(Id id, Vec2 position);
  void release(Id id, Vec2 position);
  /// Tells the objects under the pointer that it is there, and the others that it has left.
  void hover(Id id, Vec2 position);
  /// Ends a pointer's press without a click, and its hovering.
  void cancel(Id id);
  void cancelAll();

 private:
  struct Pointer {
    Ref<SceneObject> pressed;
    bool mayClick = false;
    Vec2 start{}, last{};
    std::vector<Ref<SceneObject>> hovered;
  };

  bool isPressed(const SceneObject& object) const;
  void handDragOn(Pointer& pointer);
  static void setHovered(Pointer& pointer, std::vector<Ref<SceneObject>> objects);

  std::map<Id, Pointer> pointers_;
};

}  // namespace kelvard
