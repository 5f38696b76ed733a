#pragma once

#include <vector>

#include "platform/scene/type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rectangle.h"
#include "platform/ui/touch_controls.h"

namespace kelvard {

/// The screen that lets the player move the on-screen controls with a finger.
class EditControlsHandler final : public Component {
 public:
  /// Read by every movable control; off whenever an editing screen wakes.
  static inline Static<bool> editMode;

  std::vector<Ref<Canvas>> toDisableCanvas;
  std::vector<Ref<SceneObject>> toEnable, toDisable;

  void EditMode(bool edit);

  static void describe(Type<EditControlsHandler>& type);

 private:
  void onWake() override { EditMode(false); }
};

/// An on-screen control that can be dragged while editing. Where it was dropped is stored under its object's name and
/// holds in every scene that has a control of that name.
class MoveButtonUI final : public Component {
 public:
  Ref<TouchControl> touchButton;
  Ref<Rectangle> rectT;
  bool pressed = false, move = false;
  Vec2 pos{};  // canvas units from its designed place
  float timePressed = 0;
  Vec3 originalPos{};

  void ResetControlPos();

  static void describe(Type<MoveButtonUI>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void afterFrame() override;
  void store() const;
};

/// Puts every movable control of the scene back where it was designed.
class ResetControlsUI final : public Component {
 public:
  void ResetControls();

  static void describe(Type<ResetControlsUI>& type) { type.method("ResetControls", &ResetControlsUI::ResetControls); }
};

}  // namespace kelvard
