/*
 * Turns finger presses, drags and releases into virtual keys, stick axes and look movement.
 * `TouchControl` keeps the finger's state and calls `engage`, `follow` and `disengage`, which the
 * concrete controls override to write to `input()`. A press that begins while output is off gives
 * no output for its whole length, even if output is switched on midway.
 */
#include "platform/ui/touch_controls.h"

#include "platform/input/input.h"
#include "platform/scene/type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/inspection.h"
#include "platform/ui/tree/element.h"

namespace kelvard {
namespace {

/// The part of the stick's reach that a resting thumb may wander in.
constexpr float kDeadZone = 0.12f;

/// In canvas units, so that a swipe across the screen turns as far on any phone.
void lookBy(Vec2 pixels) { input().addLook(pixels / canvasScale() * kLookPerPixel); }

}  // namespace

void TouchControl::describe(Type<TouchControl>& type) { type.field("alwaysShown", &TouchControl::alwaysShown); }

void TouchControl::prepare(Element& element) { element.hidden = !alwaysShown && !input().showsTouchControls(); }

void ControlsHint::describe(Type<ControlsHint>& type) { type.field("touch", &ControlsHint::touch); }

void ControlsHint::prepare(Element& element) { element.hidden = touch != input().showsTouchControls(); }

void TouchControl::setOutputEnabled(bool enabled) {
  outputEnabled_ = enabled;
  if (!enabled) endOutput();
}

void TouchControl::onPointerDown(const PointerEvent& event) {
  pressed_ = true;
  pointer_ = event.position;
  engaged_ = outputEnabled_;
  if (engaged_) engage();
}

void TouchControl::onPointerDrag(const PointerEvent& event) {
  pointer_ = event.position;
  if (engaged_) follow(event);
}

void TouchControl::release() {
  pressed_ = false;
  endOutput();
}

void TouchControl::endOutput() {
  // The flag is cleared before `disengage` runs, so switching output off and then lifting the
  // finger lets go of the key or stick only once.
  if (std::exchange(engaged_, false)) disengage();
}

void TouchButton::describe(Type<TouchButton>& type) {
  type.base<TouchControl>().field("key", &TouchButton::key).field("looks", &TouchButton::looks);
}

void TouchButton::prepare(Element& element) {
  TouchControl::prepare(element);
  const float sink = sink_.toward(isPressed() ? 1 : 0);
  element.highlight = sink * 0.45f;
  element.zoom = 1 - sink * 0.06f;
}

void TouchButton::engage() { input().hold(key); }
void TouchButton::disengage() { input().letGo(key); }

void TouchButton::follow(const PointerEvent& event) {
  if (looks) lookBy(event.delta);
}

void TouchStick::describe(Type<TouchStick>& type) {
  type.base<TouchControl>().field("knob", &TouchStick::knob).field("reach", &TouchStick::reach);
}

void TouchStick::engage() {
  middle_ = screenRectOf(object()).value_or(Rect()).center();
  // The press itself already leans the stick, without waiting for a first drag.
  follow({pointerPosition()});
}

void TouchStick::follow(const PointerEvent& event) { lean((event.position - middle_) / canvasScale()); }
void TouchStick::disengage() { lean({}); }

void TouchStick::lean(Vec2 offset) {
  const float distance = length(offset);
  // A finger exactly on the middle has no direction, and dividing by its zero distance would not
  // give a number.
  const Vec2 direction = distance > 0 ? offset / distance : Vec2(0);
  if (knob) knob->offset = direction * std::min(distance, reach);
  // With a reach of 64 the dead zone ends at 7.68 units, so a finger 35.84 units out gives half
  // lean: 28.16 / 56.32.
  input().setStick(direction * inverseLerp(kDeadZone * reach, reach, distance));
}

void LookPad::describe(Type<LookPad>& type) { type.base<TouchControl>(); }
void LookPad::follow(const PointerEvent& event) { lookBy(event.delta); }

}  // namespace kelvard
