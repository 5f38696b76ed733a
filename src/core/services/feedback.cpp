#include "core/services/feedback.h"

#include "platform/scene/type.h"
#include "platform/ui/canvas.h"

namespace kelvard {
namespace {

// Above the match menus and results (screens of order 3 and less), below the advertisements.
constexpr int kAboveScreens = 4;

}  // namespace

void Feedback::describe(Type<Feedback>& type) {
  type.field("FeedbackObj", &Feedback::FeedbackObj)
      .field("Loading", &Feedback::Loading)
      .field("FeedbackText", &Feedback::FeedbackText);
  type.state("timer", &Feedback::timer).state("hideAt", &Feedback::hideAt);
}

void Feedback::onWake() {
  // Each return to the main menu brings a new copy, and nothing could close the old one's popup or spinner any more.
  if (instance) destroy(instance->object());
  instance = this;
  keepAcrossLoads(object());
  get<Canvas>()->sortingOrder = kAboveScreens;
}

void Feedback::ShowPopup(std::string_view msg, float duration) {
  if (!instance) return;
  instance->FeedbackObj->setActive(true);
  instance->FeedbackText->setPlainText(std::string(msg));
  instance->timer = 0;
  instance->hideAt = duration;
}

void Feedback::ShowPopup(std::string_view msg, float duration, const Ref<Component>& origin) {
  ShowPopup(msg, duration);
  if (instance) instance->LastEventListener = origin;
}

void Feedback::ClosePopup() {
  if (instance) instance->FeedbackObj->setActive(false);
}

void Feedback::CloseWaiting() {
  ClosePopup();
  if (instance) instance->Loading->setActive(false);
}

void Feedback::onFrame() {
  if (!FeedbackObj->activeSelf()) return;
  timer += frameTime();
  if (timer < hideAt) return;
  FeedbackObj->setActive(false);
  if (const Ref<Component> listener = std::exchange(LastEventListener, {})) listener->object().send("OnPopupHidden");
}

}  // namespace kelvard
