#pragma once

#include "platform/input/touch_input.h"
#include "platform/ui/control.h"
#include "platform/ui/rectangle.h"

namespace kelvard {

/// An on-screen control that feeds `TouchInput`. It follows one finger, and shows only while touch is in use or the
/// controls are being edited.
class TouchControl : public Widget, public PointerListener {
 public:
  /// Shows it to a player who uses the mouse too.
  bool alwaysShown = false;

  bool isPressed() const { return pressed_; }
  /// Where the finger is, in pixels from the bottom left.
  Vec2 pointerPosition() const { return pointer_; }
  /// Off: it still notices fingers, but the game gets nothing from it.
  void setOutputEnabled(bool enabled);

  static void describe(Type<TouchControl>& type);
  void prepare(Element& element) override;

 protected:
  /// The output begins, follows the finger, and ends.
  virtual void engage() {}
  virtual void follow(const PointerEvent&) {}
  virtual void disengage() {}

 private:
  void onPointerDown(const PointerEvent& event) override;
  void onPointerUp(const PointerEvent&) override { release(); }
  bool takesDrags() const override { return true; }
  void onPointerDrag(const PointerEvent& event) override;
  void onDisable() override { release(); }
  void release();
  void endOutput();

  Vec2 pointer_{};
  bool pressed_ = false;
  bool engaged_ = false;
  bool outputEnabled_ = true;
};

/// Help that names the controls: shown only while the on-screen controls show (`touch`), or only while they do not.
/// Two of them, one of each, say the same thing to both kinds of player.
class ControlsHint final : public Widget {
 public:
  bool touch = false;

  static void describe(Type<ControlsHint>& type);
  void prepare(Element& element) override;
};

/// Holds a virtual key.
class TouchButton final : public TouchControl {
 public:
  Key key = Key::None;
  /// Dragging on it also looks, so that one thumb can fire and aim.
  bool looks = false;

  static void describe(Type<TouchButton>& type);
  void prepare(Element& element) override;

 private:
  void engage() override;
  void follow(const PointerEvent& event) override;
  void disengage() override;

  Transition sink_;
};

/// The axes "Horizontal" and "Vertical", by how far the finger is from its middle.
class TouchStick final : public TouchControl {
 public:
  Ref<Rectangle> knob;
  float reach = 64;  // canvas units to full lean

  static void describe(Type<TouchStick>& type);

 private:
  void engage() override;
  void follow(const PointerEvent& event) override;
  void disengage() override;
  void lean(Vec2 offset);

  Vec2 middle_{};  // pixels
};

/// The axes "Mouse X" and "Mouse Y".
class LookPad final : public TouchControl {
 public:
  static void describe(Type<LookPad>& type);

 private:
  void follow(const PointerEvent& event) override;
};

}  // namespace kelvard
