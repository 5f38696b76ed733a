#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/event.h"
#include "platform/ui/pointer.h"
#include "platform/ui/widget.h"

namespace kelvard {

/// A number that glides to its target in real time. It needs no step in frames that nobody draws.
class Transition {
 public:
  /// The first target is taken at once.
  float toward(float target);

 private:
  float value_ = 0;
  double watchedAt_ = -1;
};

/// A widget that the player works. It lights up under the pointer and ticks.
class Control : public Widget, public PointerListener {
 public:
  /// Off: it is dimmed, and neither it nor any other listener on its object gets presses.
  bool interactable = true;
  Asset<AudioClip> sound;

  void setInteractable(bool value) { interactable = value; }

  static void describe(Type<Control>& type);
  void prepare(Element& element) override;

 protected:
  bool isPressed() const { return pressed_; }
  void tick() const;

  void onPointerDown(const PointerEvent&) override { pressed_ = true; }
  void onPointerUp(const PointerEvent&) override { pressed_ = false; }
  void onPointerEnter(const PointerEvent&) override { hovered_ = true; }
  void onPointerExit(const PointerEvent&) override { hovered_ = false; }
  void onDisable() override { pressed_ = hovered_ = false; }

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  Transition highlight_;
};

}  // namespace kelvard
