#pragma once

#include "platform/ui/pointer.h"
#include "platform/ui/rectangle.h"

namespace kelvard {

/// A window on content that is larger than it, moved by dragging or with the mouse wheel.
class ScrollView final : public Widget, public PointerListener {
 public:
  /// The object below it that moves. Rows go under this.
  Ref<SceneObject> content;
  bool horizontal = false;
  /// Starts at the end, and follows it as rows are added until the player scrolls away.
  bool sticksToEnd = false;
  /// Of the bar along its right or bottom edge; pad the content to keep that free.
  ThemeColor barColor;

  /// Canvas units toward the end.
  void scrollBy(float distance);
  void scrollToStart();

  /// For the layout: how far the content is moved, given the lengths of the window and of the content.
  float settle(float window, float length);

  static void describe(Type<ScrollView>& type);
  void prepare(Element& element) override;
  void draw(Painter& painter, Rect rect) override;
  void validate() const override;

 private:
  void onPointerDown(const PointerEvent&) override;
  void onPointerUp(const PointerEvent&) override { held_ = false; }
  bool takesDrags() const override { return true; }
  void onPointerDrag(const PointerEvent& event) override;
  void onFrame() override;
  void onDisable() override;
  void move(float distance);

  float position_ = 0;
  float range_ = 0;
  float window_ = 0;
  float speed_ = 0;  // canvas units a second
  float draggedThisFrame_ = 0;
  bool held_ = false;
};

}  // namespace kelvard
