/*
 * Runs the timed notices and the empty-board line. Showing a message only sets its text and timer;
 * onFrame counts the timer down and takes the message away, so closing early just means zeroing
 * the timer. A new message replaces the one on show and restarts its time.
 */
#include "match/interface/notices.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/scene/clock.h"
#include "platform/scene/type.h"

namespace kelvard {

void IngameFeedback::describe(Type<IngameFeedback>& type) {
  type.field("image", &IngameFeedback::image)
      .field("text", &IngameFeedback::text)
      .field("count", &IngameFeedback::count)
      .state("timer", &IngameFeedback::timer)
      .state("IsOpened", &IngameFeedback::IsOpened);
  type.method("CloseFeedback", &IngameFeedback::CloseFeedback);
}

void IngameFeedback::showParts(bool shown) {
  if (image) image->setEnabled(shown);
  if (text) text->setEnabled(shown);
}

void IngameFeedback::ShowFeedback(std::string msg, float duration) {
  withCount = false;
  timer = duration;
  IsOpened = true;
  if (text) text->setText(std::move(msg));
  showParts(true);
  if (count) count->setEnabled(false);
}

void IngameFeedback::ShowFeedbackWithCounting(std::string msg, float duration) {
  ShowFeedback(std::move(msg), duration);
  // Must follow ShowFeedback, which clears the flag and sets the timer that SetCountText reads.
  withCount = true;
  if (count) count->setEnabled(true);
  SetCountText();
}

void IngameFeedback::SetCountText() {
  lastCountValue = static_cast<int>(std::floor(timer));
  if (count) count->setText(fmt::to_string(lastCountValue));
}

void IngameFeedback::onFrame() {
  // IsOpened starts true with a timer of 0, so the first frame hides whatever the scene left
  // visible.
  if (!IsOpened) return;
  timer -= frameTime();
  if (timer <= 0) {
    showParts(false);
    if (count) count->setEnabled(false);
    timer = 0;
    IsOpened = false;
  } else if (withCount && std::floor(timer) < lastCountValue) {
    // Rewrites the text only when the whole second changes: from 3 seconds it shows 3, then 2 once
    // the timer reads 2.98.
    SetCountText();
  }
}

void PopupInfoMessage::describe(Type<PopupInfoMessage>& type) { type.field("timer", &PopupInfoMessage::timer); }

void PopupInfoMessage::onWake() {
  instance = this;
  // The scene's value is kept as the duration before the timer is zeroed; the other order would
  // lose it.
  defaultTime = timer;
  timer = 0;
}

void PopupInfoMessage::ShowMessage(std::string msg, Color color) {
  timer = defaultTime;
  if (Ref<Text> line = get<Text>()) {
    line->setText(std::move(msg));
    line->setColor(color);
  }
}

void PopupInfoMessage::onFrame() {
  if (timer > 0) {
    timer -= frameTime();
  } else if (Ref<Text> line = get<Text>()) {
    line->setText("");
  }
}

void EmptyRowsNotice::describe(Type<EmptyRowsNotice>& type) {
  type.field("rows", &EmptyRowsNotice::rows).field("notice", &EmptyRowsNotice::notice);
}

void EmptyRowsNotice::afterFrame() {
  if (rows && notice) notice->setActive(rows->childCount() == 0);
}

}  // namespace kelvard
