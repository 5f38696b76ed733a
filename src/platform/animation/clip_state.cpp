/*
 * Keeps the clock and the blend weight of one clip. An advance moves the weight towards its target
 * and, while the clip plays, adds the scaled time. `time` runs on unwrapped, while `shownTime_` is
 * wrapped or clamped to the clip; stopping resets the former and keeps the latter.
 */
#include "platform/animation/clip_state.h"

namespace kelvard {

void ClipState::addMixingRoot(SceneObject& root) {
  if (std::find(mixingRoots_.begin(), mixingRoots_.end(), &root) != mixingRoots_.end()) return;
  mixingRoots_.emplace_back(root);
  bound_ = false;
}

bool ClipState::moves(const SceneObject& node) const {
  const auto holdsNode = [&](const Ref<SceneObject>& root) { return root && node.isInside(*root); };
  // An empty reference matches no node but still fills the list, so a clip whose roots have gone
  // moves nothing rather than everything.
  return mixingRoots_.empty() || std::any_of(mixingRoots_.begin(), mixingRoots_.end(), holdsNode);
}

void ClipState::start() {
  if (!playing_ && speed < 0 && time == 0) time = length();
  playing_ = true;
}

void ClipState::stop() {
  playing_ = false;
  time = 0;
}

void ClipState::fadeTo(float weight, float duration) {
  if (duration <= 0) weight_ = weight;
  targetWeight_ = weight;
  // The rate counts from the present weight: going from 0.25 to 1 in 0.5 seconds takes 1.5 per
  // second.
  fadeSpeed_ = duration > 0 ? std::abs(weight - weight_) / duration : 0;
}

WrapMode ClipState::wrapModeOr(WrapMode fallback) const {
  const WrapMode chosen = wrapMode == WrapMode::Default ? fallback : wrapMode;
  return chosen == WrapMode::Default ? WrapMode::Once : chosen;
}

void ClipState::advance(float elapsed, WrapMode fallback) {
  weight_ = moveTowards(weight_, targetWeight_, fadeSpeed_ * elapsed);
  if (!playing_) return;
  time += elapsed * speed;
  const WrapMode mode = wrapModeOr(fallback);
  if (mode == WrapMode::Loop && length() > 0) {
    shownTime_ = repeat(time, length());
  } else if (mode == WrapMode::PingPong && length() > 0) {
    shownTime_ = pingPong(time, length());
  } else {
    shownTime_ = std::clamp(time, 0.0f, length());
  }
  const bool hasEnded = mode == WrapMode::Once && (speed < 0 ? time <= 0 : time >= length());
  if (hasEnded || isGone()) stop();
}

}  // namespace kelvard
