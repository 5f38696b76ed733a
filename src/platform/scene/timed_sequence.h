#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace kelvard {

/// What a sequence can `co_await`, besides another sequence. Every wait but `until` lasts at least to the next time
/// that its stage of the frame comes round.
struct Wait {
  enum class Kind { Seconds, RealSeconds, Frame, EndOfFrame, PhysicsStep, Condition };

  Kind kind = Kind::Frame;
  double duration = 0;
  std::function<bool()> condition;

  bool await_ready() const { return kind == Kind::Condition && condition(); }
  void await_suspend(std::coroutine_handle<> waiting);
  void await_resume() const {}
};

/// Game seconds, which follow the time scale.
inline Wait seconds(double duration) { return {Wait::Kind::Seconds, duration}; }
inline Wait realSeconds(double duration) { return {Wait::Kind::RealSeconds, duration}; }
inline Wait nextFrame() { return {Wait::Kind::Frame}; }
inline Wait endOfFrame() { return {Wait::Kind::EndOfFrame}; }
inline Wait nextPhysicsStep() { return {Wait::Kind::PhysicsStep}; }
/// Tested at once and then every frame. Capture `this` or locals by reference only: g++ 12 destroys by-value captures
/// of a lambda written inside a `co_await` twice.
inline Wait until(std::function<bool()> condition) { return {Wait::Kind::Condition, 0, std::move(condition)}; }

/// A procedure that takes time. Nothing runs until a component starts it or another sequence awaits it. It outlives
/// the call that made it, so its parameters are values, never references or views.
class [[nodiscard]] TimedSequence {
 public:
  struct promise_type {
    struct ReturnToCaller : std::suspend_always {
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) const noexcept {
        return self.promise().caller;
      }
    };

    TimedSequence get_return_object() { return TimedSequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    ReturnToCaller final_suspend() const noexcept { return {}; }
    void return_void() const {}
    void unhandled_exception() { failure = std::current_exception(); }

    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr failure;
  };
  using Handle = std::coroutine_handle<promise_type>;

  TimedSequence() = default;
  TimedSequence(TimedSequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  TimedSequence& operator=(TimedSequence other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  ~TimedSequence() {
    if (handle_) handle_.destroy();
  }

  Handle handle() const { return handle_; }

  /// An awaited sequence runs as a part of the awaiting one: on its host, and stopped with it.
  bool await_ready() const { return !handle_ || handle_.done(); }
  Handle await_suspend(std::coroutine_handle<> caller) const {
    handle_.promise().caller = caller;
    return handle_;
  }
  void await_resume() const {
    if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
  }

 private:
  explicit TimedSequence(Handle handle) : handle_(handle) {}

  Handle handle_;
};

struct SequenceRun;

/// A started sequence. Awaiting it waits until it has ended.
class RunningSequence {
 public:
  RunningSequence() = default;
  explicit RunningSequence(std::weak_ptr<SequenceRun> run) : run_(std::move(run)) {}

  bool isRunning() const;
  /// A sequence that stops itself goes on to its next wait.
  void stop();
  Wait operator co_await() const;

 private:
  std::weak_ptr<SequenceRun> run_;
};

}  // namespace kelvard
