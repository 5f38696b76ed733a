#pragma once

#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/rectangle.h"

namespace kelvard {

/// Also what gives an object with a `PointerListener` of the game's its feedback.
class Button final : public Control {
 public:
  Event onClick;
  /// Escape and a phone's back key press it, as a finger would, while it is the frontmost such button that a finger
  /// could reach: the way back from its panel or screen.
  bool back = false;

  static void describe(Type<Button>& type);
  void prepare(Element& element) override;

 private:
  void onPointerClick(const PointerEvent&) override;

  Transition sink_;
};

/// An on-off switch.
class Toggle final : public Control {
 public:
  /// With the new state, whoever changed it.
  Event onValueChanged;
  Ref<Image> track;
  Ref<Rectangle> knob;
  ThemeColor onColor, offColor;

  bool isOn() const { return on_; }
  void setOn(bool on);

  static void describe(Type<Toggle>& type);
  void prepare(Element& element) override;

 private:
  void onPointerClick(const PointerEvent&) override;

  bool on_ = false;
  Transition slide_;
};

}  // namespace kelvard
