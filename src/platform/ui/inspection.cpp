/*
 * Answers what is on the screen and where a finger could reach, from a fresh layout of the
 * canvases and from the last GUI pass. Each query calls `layOut` itself, so callers need not
 * prepare anything. Layout rectangles count from the top left, and `flipped` converts them and the
 * incoming points to and from the bottom-left pixels of the interface.
 */
#include "platform/ui/inspection.h"

#include "platform/input/input.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/user_interface.h"

namespace kelvard {
namespace {

bool isInList(const Element& element) { return static_cast<bool>(element.object->inParents<ScrollView>()); }

/// The first finger to land brings the on-screen controls back, and already works them.
class AsIfTouched {
 public:
  // `setTouchInUse` hands back the former state, which the destructor restores. The object has to
  // exist before `layOut` is called, or the on-screen controls would be missing from that layout.
  AsIfTouched() : before_(input().setTouchInUse(true)) {}
  ~AsIfTouched() { input().setTouchInUse(before_); }

 private:
  bool before_;
};

/// How far `inner` has to move back to lie inside `outer`, both as start and length.
float overhang(Vec2 inner, Vec2 outer) {
  // `x` is the start and `y` the length. An item at 150 of length 40 in a window from 0 to 100
  // gives before 150 and after 90, so it moves 90. The upper limit `before` keeps the start of an
  // item longer than the window in view.
  const float before = inner.x - outer.x, after = inner.x + inner.y - (outer.x + outer.y);
  return before < 0 ? before : std::clamp(after, 0.0f, before);
}

}  // namespace

std::vector<VisibleText> visibleTexts() {
  std::vector<VisibleText> texts = userInterface().guiPass().texts();
  const ElementTree& tree = userInterface().layOut();
  for (const Element& element : tree.elements()) {
    // The middle of the element decides, so a text that is cut at its edge still counts as in
    // sight.
    const bool inSight = element.clip.contains(element.screenBounds().center());
    if (element.alpha <= 0 || (!inSight && !isInList(element))) continue;
    for (const Widget* widget : tree.widgetsOf(element)) {
      std::string text = widget->visibleText();
      if (!text.empty()) texts.push_back({std::move(text), element.object, flipped(element.screenBounds()), !inSight});
    }
  }
  return texts;
}

std::optional<Rect> screenRectOf(const SceneObject& object) {
  const AsIfTouched touched;
  const Element* element = userInterface().layOut().find(object);
  return element ? std::optional(flipped(element->screenBounds())) : std::nullopt;
}

bool touchReaches(Vec2 screenPoint, const SceneObject& object) {
  const AsIfTouched touched;
  // A button of the GUI pass takes the touch before the canvases do.
  if (userInterface().guiButtonIsAt(screenPoint)) return false;
  const ElementTree& tree = userInterface().layOut();
  const Element* target = tree.find(object);
  const Element* hit = tree.hit(screenPoint);
  if (!target || !hit || !target->clip.contains(flipped(screenPoint))) return false;
  const Element* receiver = tree.receiverOf(hit);
  if (!receiver) return hit->object->isInside(object);
  // The second case serves a label or picture: it is reached when the press goes to the same
  // receiver that its own presses would go to.
  return !receiver->inert && (receiver->object->isInside(object) || receiver == tree.receiverOf(target));
}

bool touchReachesGuiButton(Vec2 screenPoint) { return userInterface().guiButtonIsAt(screenPoint); }

void scrollIntoView(const SceneObject& object) {
  for (Ref<SceneObject> outer = object.parent(); outer; outer = outer->parent()) {
    const Ref<ScrollView> view = outer->get<ScrollView>();
    if (!view) continue;
    // Laid out again for each list, from the innermost outward, because scrolling one moves the
    // object within the next.
    const ElementTree& tree = userInterface().layOut();
    if (!tree.find(object)) return;
    const Rect item = tree.find(object)->rect, window = tree.find(*outer)->rect;
    view->scrollBy(view->horizontal ? overhang({item.x, item.width}, {window.x, window.width})
                                    : overhang({item.y, item.height}, {window.y, window.height}));
  }
}

}  // namespace kelvard
