/*
 * Turns clicks into events and eases the look of a button and a switch. Each prepare runs
 * Control's first and then moves its own Transition; a click plays the tick before listeners are
 * told.
 */
#include "platform/ui/button.h"

#include "platform/scene/type.h"
#include "platform/ui/tree/element.h"

namespace kelvard {

void Button::describe(Type<Button>& type) {
  type.base<Control>().field("onClick", &Button::onClick).field("back", &Button::back);
}

void Button::prepare(Element& element) {
  Control::prepare(element);
  element.zoom = sink_.toward(isPressed() ? 0.98f : 1);
}

void Button::onPointerClick(const PointerEvent&) {
  tick();
  onClick.invoke();
}

void Toggle::describe(Type<Toggle>& type) {
  type.base<Control>()
      .field("isOn", &Toggle::on_)
      .field("onValueChanged", &Toggle::onValueChanged)
      .field("track", &Toggle::track)
      .field("knob", &Toggle::knob)
      .field("onColor", &Toggle::onColor)
      .field("offColor", &Toggle::offColor);
  type.method("setOn", &Toggle::setOn);
}

void Toggle::setOn(bool on) {
  // The new state is stored before the event, so a listener that asks isOn sees it. Setting the
  // state it already has invokes nothing.
  if (std::exchange(on_, on) != on) onValueChanged.invoke(on);
}

void Toggle::prepare(Element& element) {
  Control::prepare(element);
  const float slide = slide_.toward(on_ ? 1 : 0);
  if (track) track->color = lerp(offColor, onColor, slide);
  if (knob) knob->slideTo({slide, 0.5f});
}

void Toggle::onPointerClick(const PointerEvent&) {
  tick();
  setOn(!on_);
}

}  // namespace kelvard
