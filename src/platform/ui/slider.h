#pragma once

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/rectangle.h"

namespace kelvard {

/// A number on a bar. Without a `knob` it is a gauge, which only shows.
class Slider final : public Control {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  /// With the new value, whoever changed it.
  Event onValueChanged;
  Ref<Image> fill;
  /// Slides from one side of its parent to the other.
  Ref<Rectangle> knob;

  float value() const { return confined(value_); }
  void setValue(float value);

  static void describe(Type<Slider>& type);
  void prepare(Element& element) override;

 private:
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent& event) override;
  bool takesDrags() const override { return static_cast<bool>(knob); }
  void onPointerDrag(const PointerEvent& event) override;
  float confined(float value) const;

  float value_ = 0;
};

}  // namespace kelvard
