/*
 * Drives coroutines from wait to wait and makes delayed calls once the game clock reaches them. A
 * started sequence runs at once up to its first wait, whose await_suspend leads to suspend; that
 * records on the current run what to resume and when. resumeSequences tests the runs at each stage
 * it is given and resumes those that are due. Runs that have ended are dropped after the pass.
 */
#include "platform/scene/scheduler.h"

namespace kelvard {
namespace {

/// Keeps a wait of a whole number of frames from taking one more through rounding.
constexpr double kClockSlack = 1e-6;

}  // namespace

Scheduler& scheduler() {
  static Static<Scheduler> service;
  return *service;
}

RunningSequence Scheduler::start(Component& host, TimedSequence sequence) {
  // Taken before the move below empties the sequence.
  const std::coroutine_handle<> beginning = sequence.handle();
  const auto run = std::make_shared<SequenceRun>(SequenceRun{std::move(sequence), host, host.sequenceEra_});
  run->waiting = beginning;
  resume(*run);
  if (!isAlive(*run)) return {};
  runs_.push_back(run);
  return RunningSequence(run);
}

// A change of the host's era ends its earlier runs without a search of the list.
bool Scheduler::isAlive(const SequenceRun& run) {
  return !run.stopped && run.host && run.host.get()->sequenceEra_ == run.era;
}

// A running sequence may start another, so calls nest. The outer run becomes current again
// afterwards, or its next wait would be recorded on the wrong run.
void Scheduler::resume(SequenceRun& run) {
  Component& host = *run.host;
  SequenceRun* const outer = std::exchange(current_, &run);
  run.waiting.resume();
  current_ = outer;
  if (!run.sequence.handle().done()) return;
  run.stopped = true;
  host.guarded([&] { run.sequence.await_resume(); });
}

void Scheduler::suspend(std::coroutine_handle<> waiting, const Wait& wait) {
  current_->waiting = waiting;
  current_->wait = &wait;
  // A wait of 0.5 begun at 10 is due at 10.499999, so a clock that rounding leaves just short of
  // 10.5 still passes.
  current_->due = (wait.kind == Wait::Kind::RealSeconds ? clocks().real : clocks().game) + wait.duration - kClockSlack;
  current_->waitingSince = frameCount();
}

bool Scheduler::isDue(SequenceRun& run, Stage stage) {
  // A timed wait never ends in the frame it began in, even with a duration of 0.
  const bool frameHasPassed = stage == Stage::Frame && frameCount() > run.waitingSince;
  switch (run.wait->kind) {
    case Wait::Kind::Seconds: return frameHasPassed && clocks().game >= run.due;
    case Wait::Kind::RealSeconds: return frameHasPassed && clocks().real >= run.due;
    case Wait::Kind::Frame: return frameHasPassed;
    case Wait::Kind::EndOfFrame: return stage == Stage::EndOfFrame;
    case Wait::Kind::PhysicsStep: return stage == Stage::PhysicsStep;
    case Wait::Kind::Condition: break;
  }
  if (stage != Stage::Frame) return false;
  std::optional<bool> holds;
  run.host->guarded([&] { holds = run.wait->condition(); });
  run.stopped = !holds.has_value();
  return holds.value_or(false);
}

void Scheduler::resumeSequences(Stage stage) {
  // The count is fixed first, so runs started during the pass wait for the next one. Indexing
  // stays valid when the vector grows.
  for (size_t i = 0, count = runs_.size(); i < count; ++i) {
    SequenceRun& run = *runs_[i];
    if (isAlive(run) && isDue(run, stage)) resume(run);
  }
  std::erase_if(runs_, [](const auto& run) { return !isAlive(*run); });
}

void Scheduler::callLater(Component& target, const Method& method, float delay, float interval) {
  calls_.push_back({target, &method, clocks().game + delay - kClockSlack, interval});
}

void Scheduler::cancelCalls(const Component& target, std::string_view method) {
  // Calls are emptied, not erased, since a method called by makeDueCalls may cancel while that
  // loop is walking the list.
  for (DelayedCall& call : calls_) {
    if (call.target == &target && (method.empty() || call.method->name == method)) call.target = nullptr;
  }
}

bool Scheduler::hasPendingCall(const Component& target, std::string_view method) const {
  return std::ranges::any_of(calls_, [&](const DelayedCall& call) {
    return call.target == &target && (method.empty() || call.method->name == method);
  });
}

void Scheduler::makeDueCalls() {
  for (size_t i = 0, count = calls_.size(); i < count; ++i) {
    DelayedCall& call = calls_[i];
    if (!call.target || call.due > clocks().game) continue;
    Component& target = *call.target;
    // Counted from the due time, not from now, so repeats don't drift: due at 1 with interval 0.5
    // and made at 1.2, the next is due at 1.5.
    call.due += call.interval;
    if (call.interval <= 0) call.target = nullptr;
    // Nothing may use `call` after this, as the method can add calls and so move the vector's
    // storage.
    call.method->call(target, {});
  }
  std::erase_if(calls_, [](const DelayedCall& call) { return !call.target; });
}

void Scheduler::clear() {
  runs_.clear();
  calls_.clear();
}

void Wait::await_suspend(std::coroutine_handle<> waiting) { scheduler().suspend(waiting, *this); }

bool RunningSequence::isRunning() const {
  const auto run = run_.lock();
  return run && Scheduler::isAlive(*run);
}

void RunningSequence::stop() {
  // Only marks the run; its coroutine frame must survive when the sequence stops itself.
  if (const auto run = run_.lock()) run->stopped = true;
}

Wait RunningSequence::operator co_await() const {
  return until([sequence = *this] { return !sequence.isRunning(); });
}

}  // namespace kelvard
