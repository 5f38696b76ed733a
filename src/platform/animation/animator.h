#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/clip_player.h"
#include "platform/scene/event.h"

namespace kelvard {

/// A state machine over the `ClipPlayer` beside it. It enters its first state on the first frame after it is switched
/// on, unless a trigger has been fired by then.
///
///     Animator:
///       states:
///         - {name: Hidden, clip: Hidden}
///         - {name: Shown, clip: Show, trigger: show, next: Hidden, onEnter: {call: Chime.play}}
class Animator final : public Component {
 public:
  struct State {
    std::string name;
    std::string clip;     // may be empty
    std::string trigger;  // leads here from any state, this one included
    std::string next;     // entered when the clip has ended
    bool loop = false;
    float speed = 1;
    float fade = 0;  // seconds
    /// The state's behaviours.
    Event onEnter;

    static void describe(Type<State>& type);
  };

  std::vector<State> states;

  static void describe(Type<Animator>& type);

  /// Takes effect in the animator's next frame. A trigger that no state has does nothing.
  void setTrigger(const std::string& trigger);
  const std::string& currentState() const { return current_; }

 private:
  void onFrame() override;
  void onDisable() override;
  void validate() const override;
  const State* find(std::string State::*key, std::string_view value) const;
  const State* dueState();
  void enter(const State& state);

  std::string current_;
  std::string firedTrigger_;
};

}  // namespace kelvard
