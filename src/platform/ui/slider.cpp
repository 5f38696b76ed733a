/*
 * Maps a number in a range to a fill amount and a knob position, and a pointer back to a number.
 * Presses and drags both end in `setValue`, which confines the number and reports changes.
 * `prepare` then carries the value over to the fill and knob at layout, so neither is moved
 * directly by a drag.
 */
#include "platform/ui/slider.h"

#include "platform/scene/type.h"
#include "platform/ui/inspection.h"
#include "platform/ui/tree/element.h"

namespace kelvard {

void Slider::describe(Type<Slider>& type) {
  type.base<Control>()
      .field("value", &Slider::value_)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("onValueChanged", &Slider::onValueChanged)
      .field("fill", &Slider::fill)
      .field("knob", &Slider::knob);
  type.method("setValue", &Slider::setValue);
}

float Slider::confined(float value) const {
  // A value that is not a number fails the comparison and becomes `minValue`.
  const float inRange = value > minValue ? std::min(value, maxValue) : minValue;
  return wholeNumbers ? std::round(inRange) : inRange;
}

void Slider::setValue(float value) {
  value = confined(value);
  // The value is stored before the event goes out, so a listener reads the new one, and setting
  // the same value again from there ends quietly.
  if (std::exchange(value_, value) != value) onValueChanged.invoke(value);
}

void Slider::prepare(Element& element) {
  const float fraction = inverseLerp(minValue, maxValue, value());
  if (fill) fill->setFillAmount(fraction);
  element.passive = !knob;
  if (!knob) return;
  Control::prepare(element);
  knob->slideTo({fraction, 0.5f});
}

void Slider::onPointerDown(const PointerEvent& event) {
  Control::onPointerDown(event);
  // A press counts as a drag to that spot, so the value jumps to the finger at once.
  onPointerDrag(event);
}

void Slider::onPointerUp(const PointerEvent& event) {
  Control::onPointerUp(event);
  tick();
}

void Slider::onPointerDrag(const PointerEvent& event) {
  const std::optional<Rect> rail = knob ? screenRectOf(*knob->object().parent()) : std::nullopt;
  if (!rail) return;
  // Half a knob is kept free at both ends. For a rail from 100 to 320 and a knob 20 wide, the
  // range spans 110 to 310, and a pointer at 210 gives the middle value.
  const float inset = knob->screenRect().width / 2;
  setValue(lerp(minValue, maxValue, inverseLerp(rail->x + inset, rail->x + rail->width - inset, event.position.x)));
}

}  // namespace kelvard
