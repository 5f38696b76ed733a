/*
 * Fits the interface to the screen, lists canvases with the user interface while they are enabled,
 * and hands a group's settings to its element.
 */
#include "platform/ui/canvas.h"

#include "platform/render/screen.h"
#include "platform/scene/type.h"
#include "platform/ui/user_interface.h"

namespace kelvard {

float canvasScale() {
  // The tighter side decides: 2400x1080 gives min(1.875, 1.5) = 1.5, so the canvas is 1600x720
  // units.
  const Vec2 scales = screenSize() / Vec2(1280, 720);
  // The lower bound matters to Painter::begin, which divides by this scale.
  return std::max(std::min(scales.x, scales.y), 0.01f);
}

void Canvas::describe(Type<Canvas>& type) { type.field("sortingOrder", &Canvas::sortingOrder); }
void Canvas::onEnable() { userInterface().add(*this); }
void Canvas::onDisable() { userInterface().remove(*this); }

void CanvasGroup::describe(Type<CanvasGroup>& type) {
  type.field("alpha", &CanvasGroup::alpha)
      .field("blocksPointer", &CanvasGroup::blocksPointer)
      .field("clips", &CanvasGroup::clips);
}

void CanvasGroup::prepare(Element& element) {
  element.alpha *= clamp01(alpha);
  element.seeThrough = !blocksPointer;
  element.clips |= clips;
}

}  // namespace kelvard
