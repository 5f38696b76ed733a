/*
 * Keeps a scroll position between 0 and `range_`, moved by drags, by gliding and by code. `settle`
 * supplies the window and range and returns the position to apply; `move` clamps against that
 * range and `draw` sizes the bar from it. While the view is held, `onFrame` turns the collected
 * drag distance into a speed, and after release it spends that speed.
 */
#include "platform/ui/scroll_view.h"

#include <stdexcept>

#include "platform/scene/type.h"
#include "platform/ui/canvas.h"
#include "platform/ui/drawing/painter.h"

namespace kelvard {
namespace {

constexpr float kFriction = 4;  // a second
constexpr float kRestingSpeed = 20;
constexpr float kBarThickness = 4, kShortestBar = 32;

}  // namespace

void ScrollView::describe(Type<ScrollView>& type) {
  type.field("content", &ScrollView::content)
      .field("horizontal", &ScrollView::horizontal)
      .field("sticksToEnd", &ScrollView::sticksToEnd)
      .field("barColor", &ScrollView::barColor);
  type.method("scrollToStart", &ScrollView::scrollToStart);
}

void ScrollView::validate() const {
  if (!content || content->parent() != &object()) throw std::invalid_argument("its content must be a child of it");
}

void ScrollView::prepare(Element& element) {
  element.scrollView = this;
  element.clips = true;
}

void ScrollView::scrollBy(float distance) {
  // Stops a glide, which would otherwise carry on from the new position.
  speed_ = 0;
  move(distance);
}

void ScrollView::scrollToStart() { scrollBy(-position_); }

void ScrollView::move(float distance) { position_ = std::clamp(position_ + distance, 0.0f, range_); }

float ScrollView::settle(float window, float length) {
  // Must be tested against the old range. At 700 of 700, a range growing to 750 moves the position
  // to 750, while at 650 it stays. At first both are 0, which counts as being at the end.
  const bool follows = sticksToEnd && position_ >= range_ - 1;
  window_ = window;
  range_ = std::max(length - window, 0.0f);
  return position_ = follows ? range_ : std::min(position_, range_);
}

void ScrollView::onPointerDown(const PointerEvent&) {
  held_ = true;
  speed_ = 0;
}

void ScrollView::onPointerDrag(const PointerEvent& event) {
  // Pointer pixels become canvas units. A finger moving left or up moves toward the end.
  const float distance = (horizontal ? -event.delta.x : event.delta.y) / canvasScale();
  draggedThisFrame_ += distance;
  move(distance);
}

/// Learns the finger's speed while it is held, and glides on with that afterwards.
void ScrollView::onFrame() {
  const float elapsed = realFrameTime(), dragged = std::exchange(draggedThisFrame_, 0);
  if (held_) {
    // Smooths the speed, by a third of the difference at 60 frames a second. Frames without
    // movement pull it toward 0, so a finger that rests before lifting does not fling the content.
    if (elapsed > 0) speed_ = lerp(speed_, dragged / elapsed, elapsed * 20);
  } else if (std::abs(speed_) > kRestingSpeed) {
    move(speed_ * elapsed);
    // Exponential decay is independent of the frame rate; after a second about 2% is left.
    speed_ *= std::exp(-kFriction * elapsed);
  }
}

void ScrollView::onDisable() {
  held_ = false;
  speed_ = 0;
}

void ScrollView::draw(Painter& painter, Rect rect) {
  if (range_ < 1) return;
  // The bar's share of the window equals the window's share of the content: 300 of 1000 gives 90.
  // The early return above also keeps `range_` from being 0 in the division below.
  const float length = std::max(window_ * window_ / (window_ + range_), kShortestBar);
  const float start = (window_ - length) * position_ / range_;
  const Rect bar = horizontal ? Rect{rect.x + start, rect.y + rect.height - kBarThickness, length, kBarThickness}
                              : Rect{rect.x + rect.width - kBarThickness, rect.y + start, kBarThickness, length};
  painter.fill(painter.roundedOutline(bar, kBarThickness / 2), {barColor});
}

}  // namespace kelvard
