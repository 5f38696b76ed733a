#pragma once

#include "platform/ui/widget.h"

namespace kelvard {

/// The root of a screen's interface. It covers the screen and is at least 1280x720 canvas units large: wider on a long
/// phone, taller on a tablet. Switching it off hides all that is below it, while those objects stay active.
class Canvas final : public Widget {
 public:
  /// A higher one lies on top.
  int sortingOrder = 0;

  static void describe(Type<Canvas>& type);

 private:
  void onEnable() override;
  void onDisable() override;
};

/// Settings for an object and all below it.
class CanvasGroup final : public Widget {
 public:
  float alpha = 1;
  /// Off: fingers and clicks pass through, as they should on a head-up display.
  bool blocksPointer = true;
  /// Cuts off what reaches out of its rectangle.
  bool clips = false;

  static void describe(Type<CanvasGroup>& type);
  void prepare(Element& element) override;
};

/// Screen pixels for each canvas unit.
float canvasScale();

}  // namespace kelvard
