/*
 * Passes a component's requests on to the world, which handles its place in the frame steps, and
 * to the scheduler, which handles sequences and delayed calls.
 */
#include "platform/scene/component.h"

#include "platform/scene/scheduler.h"
#include "platform/scene/world.h"

namespace kelvard {

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before waking, only the flag changes.
  if (woken_) object_->world_->reconcile(*this);
}

void Component::setIdle(Step step, bool idle) {
  if (running_) object_->world_->setIdle(*this, step, idle);
}

RunningSequence Component::start(TimedSequence sequence) {
  if (isDestroyed() || !object_->isActive() || !sequence.handle()) return {};
  return scheduler().start(*this, std::move(sequence));
}

// Touches no sequence itself; raising the era is enough to outdate those already started, while
// later ones take the new number.
void Component::stopSequences() { ++sequenceEra_; }

void Component::callLater(std::string_view method, float delay, float interval) {
  // The empty argument list matches only an overload without parameters, so any other method
  // throws here, not when the call falls due.
  const Method* found = type_->findMethod(method, {});
  if (!found) throw std::logic_error(fmt::format("there is no method {} to call later", method));
  scheduler().callLater(*this, *found, delay, interval);
}

void Component::cancelCalls(std::string_view method) { scheduler().cancelCalls(*this, method); }

bool Component::hasPendingCall(std::string_view method) const { return scheduler().hasPendingCall(*this, method); }

void Component::report(const std::exception& failure) const {
  logError("{} on {}: {}", type_->name, object_->path(), failure.what());
}

}  // namespace kelvard
