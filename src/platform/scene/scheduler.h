#pragma once

#include <memory>
#include <vector>

#include "platform/scene/component.h"

namespace kelvard {

/// A started sequence and what it is waiting for.
struct SequenceRun {
  TimedSequence sequence;
  Ref<Component> host;
  unsigned era = 0;
  bool stopped = false;

  std::coroutine_handle<> waiting;  // the innermost of the nested sequences
  const Wait* wait = nullptr;       // lives in that sequence's frame
  double due = 0;
  int64_t waitingSince = 0;  // frame
};

/// Resumes sequences and makes delayed calls. Components reach it through `start` and `callLater`.
class Scheduler {
 public:
  enum class Stage { PhysicsStep, Frame, EndOfFrame };

  RunningSequence start(Component& host, TimedSequence sequence);
  void resumeSequences(Stage stage);
  /// The sequence that is running now has reached a wait.
  void suspend(std::coroutine_handle<> waiting, const Wait& wait);
  static bool isAlive(const SequenceRun& run);

  void callLater(Component& target, const Method& method, float delay, float interval);
  void cancelCalls(const Component& target, std::string_view method);
  bool hasPendingCall(const Component& target, std::string_view method) const;
  void makeDueCalls();

  void clear();

  /// Sequences started and not yet done, and delayed calls waiting: to watch for ones that pile up.
  size_t sequenceCount() const { return runs_.size(); }
  size_t pendingCallCount() const { return calls_.size(); }

 private:
  struct DelayedCall {
    Ref<Component> target;  // emptied to cancel
    const Method* method;
    double due;
    float interval;
  };

  static bool isDue(SequenceRun& run, Stage stage);
  void resume(SequenceRun& run);

  std::vector<std::shared_ptr<SequenceRun>> runs_;
  SequenceRun* current_ = nullptr;
  std::vector<DelayedCall> calls_;
};

Scheduler& scheduler();

}  // namespace kelvard
