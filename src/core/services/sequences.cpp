/*
 * Runs timed sequences that can be stopped, and fires an event after a wait. A stoppable sequence
 * holds its generator until it is started, then hands it to the host and keeps a handle to the
 * run.
 */
#include "core/services/sequences.h"

#include "platform/scene/type.h"

namespace kelvard {

StoppableSequence StoppableSequence::MakeStoppable(TimedSequence sequence) {
  StoppableSequence stoppable;
  stoppable.generator_ = std::move(sequence);
  return stoppable;
}

void StoppableSequence::startOn(Component& host) {
  if (generator_.handle()) run_ = host.start(std::move(generator_));
}

// Clears both halves, since the sequence may still be held here or be running already.
void StoppableSequence::Stop() {
  generator_ = {};
  run_.stop();
}

void WaitForSecondsEvent::describe(Type<WaitForSecondsEvent>& type) {
  type.field("m_time", &WaitForSecondsEvent::m_time).field("OnTimeUp", &WaitForSecondsEvent::OnTimeUp);
}

void WaitForSecondsEvent::onEnable() { start(waitAndFire()); }

TimedSequence WaitForSecondsEvent::waitAndFire() {
  co_await seconds(m_time);
  OnTimeUp.invoke();
}

}  // namespace kelvard
