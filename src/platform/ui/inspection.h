#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/scene/scene_object.h"

// What a player would see and could reach, for scripts and tests. Pixels count from the bottom left.

namespace kelvard {

struct VisibleText {
  std::string text;         // without tags
  Ref<SceneObject> object;  // empty in the GUI pass
  Rect screenRect;
  /// In a list, outside its window: `scrollIntoView` would show it.
  bool scrolledAway = false;
};

/// Of the last GUI pass, then of the canvases from the back to the front.
std::vector<VisibleText> visibleTexts();
/// Nothing for an object that is not shown on a canvas.
std::optional<Rect> screenRectOf(const SceneObject& object);
/// Whether a finger landing there would press the object: the object itself, a control inside it, or the control
/// that it is a label or picture of.
bool touchReaches(Vec2 screenPoint, const SceneObject& object);
/// The same for a button of the GUI pass.
bool touchReachesGuiButton(Vec2 screenPoint);
/// Scrolls every list around the object until it is inside their windows.
void scrollIntoView(const SceneObject& object);

}  // namespace kelvard
