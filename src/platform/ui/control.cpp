/*
 * Gives controls their shared feedback: a highlight that eases between levels, dimming while not
 * interactable, and a tick sound. The pointer handlers only set flags, which prepare turns into a
 * target for the Transition.
 */
#include "platform/ui/control.h"

#include "platform/audio/mixer.h"
#include "platform/scene/type.h"
#include "platform/ui/tree/element.h"

namespace kelvard {
namespace {

constexpr float kTransitionTime = 0.12f;  // seconds
constexpr float kHoverHighlight = 0.08f, kPressHighlight = 0.18f;
constexpr float kDimmed = 0.4f;
constexpr float kTickVolume = 0.5f;

}  // namespace

float Transition::toward(float target) {
  // Unwatched for a while, it has long since arrived.
  const bool watched = watchedAt_ >= 0 && realTime() - watchedAt_ < 0.25;
  // Taken before watchedAt_ moves on, or the elapsed time would be about zero. The step follows
  // time, not frames: 0.016 s gives 0.4 and covers a third of the way, kTransitionTime gives 3 and
  // covers 95%.
  const float progress = 3 * static_cast<float>(realTime() - watchedAt_) / kTransitionTime;
  watchedAt_ = realTime();
  // An exponential approach never quite arrives, so the last 0.002 is skipped.
  value_ = watched && std::abs(target - value_) > 0.002f ? lerp(value_, target, 1 - std::exp(-progress)) : target;
  return value_;
}

void Control::describe(Type<Control>& type) {
  type.field("interactable", &Control::interactable).field("sound", &Control::sound);
  type.method("setInteractable", &Control::setInteractable);
}

void Control::prepare(Element& element) {
  element.inert = !interactable;
  element.highlight = highlight_.toward(!interactable ? 0
                                        : pressed_    ? kPressHighlight
                                        : hovered_    ? kHoverHighlight
                                                      : 0);
  if (!interactable) element.alpha *= kDimmed;
}

void Control::tick() const { mixer().playEverywhere(sound, kTickVolume); }

}  // namespace kelvard
