#pragma once

#include "platform/scene/event.h"

namespace kelvard {

/// A sequence that its owner can stop, before or after starting it.
class StoppableSequence {
 public:
  static StoppableSequence MakeStoppable(TimedSequence sequence);

  void startOn(Component& host);
  /// It never gets past the wait that it is in.
  void Stop();
  bool isRunning() const { return run_.isRunning(); }

 private:
  TimedSequence generator_;
  RunningSequence run_;
};

/// Fires an event a while after each time that it is switched on.
class WaitForSecondsEvent final : public Component {
 public:
  int m_time = 0;  // seconds
  Event OnTimeUp;

  /// Also called directly, to start another wait.
  void onEnable() override;

  static void describe(Type<WaitForSecondsEvent>& type);

 private:
  void onDisable() override { stopSequences(); }
  TimedSequence waitAndFire();
};

}  // namespace kelvard
