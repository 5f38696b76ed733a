/*
 * Picks at most one state to enter per frame and drives the neighbouring `ClipPlayer` with it. A
 * fired trigger waits in `firedTrigger_` until `onFrame`, where `dueState` chooses and `enter`
 * plays the clip and runs the state's event. Disabling clears both the state and the trigger,
 * which makes the next enabled frame begin afresh.
 */
#include "platform/animation/animator.h"

#include <stdexcept>

#include "platform/scene/type.h"

namespace kelvard {

void Animator::State::describe(Type<State>& type) {
  type.field("name", &State::name).field("clip", &State::clip).field("trigger", &State::trigger);
  type.field("next", &State::next).field("loop", &State::loop).field("speed", &State::speed);
  type.field("fade", &State::fade).field("onEnter", &State::onEnter);
}

void Animator::describe(Type<Animator>& type) {
  type.field("states", &Animator::states).state("currentState", &Animator::current_);
  type.method("setTrigger", &Animator::setTrigger);
}

void Animator::validate() const {
  const Ref<ClipPlayer> player = get<ClipPlayer>();
  if (!player) throw std::invalid_argument("an animator needs a ClipPlayer on its object");
  for (const State& state : states) {
    if (state.name.empty()) throw std::invalid_argument("a state needs a name");
    if (!state.clip.empty() && !player->offers(state.clip))
      throw std::invalid_argument("unknown clip '" + state.clip + "'");
    if (!state.next.empty() && !find(&State::name, state.next)) {
      throw std::invalid_argument("unknown state '" + state.next + "'");
    }
  }
}

void Animator::setTrigger(const std::string& trigger) {
  // A second known trigger in the same frame replaces the first; an unknown one leaves a waiting
  // trigger alone.
  if (find(&State::trigger, trigger)) firedTrigger_ = trigger;
}

// An empty value finds nothing, so states without a trigger are not matched when none has fired.
// Among equals the first in the list wins.
const Animator::State* Animator::find(std::string State::*key, std::string_view value) const {
  const auto found =
      std::find_if(states.begin(), states.end(), [&](const State& state) { return state.*key == value; });
  return value.empty() || found == states.end() ? nullptr : &*found;
}

void Animator::onFrame() {
  if (const State* due = dueState()) enter(*due);
}

void Animator::onDisable() {
  current_.clear();
  firedTrigger_.clear();
}

const Animator::State* Animator::dueState() {
  // The exchange uses the trigger up, so it leads to one entry only. It comes before `next`, so a
  // trigger wins over a clip that ends in the same frame.
  if (const State* triggered = find(&State::trigger, std::exchange(firedTrigger_, {}))) return triggered;
  const State* current = find(&State::name, current_);
  if (!current) return states.empty() ? nullptr : &states.front();
  // A state without a clip isn't playing anything, so its `next` is due in the following frame.
  return current->next.empty() || get<ClipPlayer>()->isPlaying(current->clip) ? nullptr
                                                                              : find(&State::name, current->next);
}

void Animator::enter(const State& state) {
  // Set before the event runs, so a handler that asks for `currentState` gets the new state.
  current_ = state.name;
  ClipPlayer& player = *get<ClipPlayer>();
  if (ClipState* clip = player.state(state.clip)) {
    clip->wrapMode = state.loop ? WrapMode::Loop : WrapMode::Once;
    clip->speed = state.speed;
    // Stopped first so that re-entering a state replays its clip; a cross-fade alone would let a
    // clip that is already playing run on.
    player.stop(state.clip);
    player.crossFade(state.clip, state.fade);
  } else {
    player.stop();
  }
  state.onEnter.invoke();
}

}  // namespace kelvard
