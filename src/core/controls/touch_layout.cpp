/*
 * Lets on-screen controls be dragged to a new place and keeps that place in the preferences.
 * EditMode sets the static flag that each MoveButtonUI reads after every frame: while it is on, a
 * pressed control follows the pointer and stores its position. The member pos is what counts,
 * since it is written to the rectangle each frame. ResetControls goes through the controls in the
 * scene and undoes both the move and the stored keys.
 */
#include "core/controls/touch_layout.h"

#include "platform/input/touch_input.h"
#include "platform/scene/clock.h"
#include "platform/scene/objects.h"
#include "platform/storage/preference_store.h"

namespace kelvard {

void EditControlsHandler::describe(Type<EditControlsHandler>& type) {
  type.field("toDisableCanvas", &EditControlsHandler::toDisableCanvas)
      .field("toEnable", &EditControlsHandler::toEnable)
      .field("toDisable", &EditControlsHandler::toDisable);
  type.method("EditMode", &EditControlsHandler::EditMode);
}

// The two object lists work in opposition: canvases and toDisable are off while editing, toEnable
// is on. Empty entries are skipped. Waking calls this with false, so a flag left on by an earlier
// screen is cleared.
void EditControlsHandler::EditMode(bool edit) {
  editMode = edit;
  TouchInput::setEditingControls(edit);
  for (const Ref<Canvas>& canvas : toDisableCanvas) {
    if (canvas) canvas->setEnabled(!edit);
  }
  for (const Ref<SceneObject>& shown : toEnable) {
    if (shown) shown->setActive(edit);
  }
  for (const Ref<SceneObject>& hidden : toDisable) {
    if (hidden) hidden->setActive(!edit);
  }
}

void MoveButtonUI::describe(Type<MoveButtonUI>& type) {
  type.state("pressed", &MoveButtonUI::pressed)
      .state("move", &MoveButtonUI::move)
      .state("pos", &MoveButtonUI::pos)
      .state("timePressed", &MoveButtonUI::timePressed);
  type.method("ResetControlPos", &MoveButtonUI::ResetControlPos);
}

void MoveButtonUI::onWake() {
  touchButton = get<TouchControl>();
  rectT = get<Rectangle>();
}

void MoveButtonUI::onFirstFrame() {
  pos = rectT->offset;
  // The designed place has to be remembered before a stored one replaces pos. With a design of
  // (40, -20) and a stored (100, -60), originalPos stays (40, -20, 0) for the reset and pos
  // becomes (100, -60).
  originalPos = Vec3(pos.x, pos.y, 0);
  const PreferenceStore& store = preferences();
  const std::string& name = object().name();
  // Testing the X key is enough, because store() writes both keys and ResetControlPos deletes
  // both.
  if (store.hasKey(name + "X")) pos = Vec2(store.getFloat(name + "X"), store.getFloat(name + "Y"));
}

void MoveButtonUI::store() const {
  const std::string& name = object().name();
  preferences().setFloat(name + "X", pos.x);
  preferences().setFloat(name + "Y", pos.y);
}

void MoveButtonUI::afterFrame() {
  if (touchButton) touchButton->setOutputEnabled(!*EditControlsHandler::editMode);
  pressed = touchButton && touchButton->isPressed();
  if (*EditControlsHandler::editMode && pressed) {
    timePressed += frameTime();
    move = true;
    // Reached only when pressed is true, which implies that touchButton exists.
    pos = rectT->offsetToReach(touchButton->pointerPosition());
    store();
  } else {
    move = false;
    timePressed = 0;
  }
  // Overwrites the offset every frame, so code that wants to move the control has to change pos.
  rectT->offset = pos;
}

// Relies on onFirstFrame having filled originalPos, which is zero until then.
void MoveButtonUI::ResetControlPos() {
  pos = Vec2(originalPos.x, originalPos.y);
  rectT->offset = pos;
  const std::string& name = object().name();
  preferences().deleteKey(name + "X");
  preferences().deleteKey(name + "Y");
}

void ResetControlsUI::ResetControls() {
  for (const Ref<MoveButtonUI>& control : findAll<MoveButtonUI>()) control->ResetControlPos();
}

}  // namespace kelvard
