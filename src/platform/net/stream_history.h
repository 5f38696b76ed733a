#pragma once

#include <optional>

#include "protocol/messages.h"

namespace kelvard {

/// What one view last sent and received reliably, so that unchanged values need not travel again. The server keeps the
/// same base and hands it to joiners.
class StreamHistory {
 public:
  void sendReliably(int view, wire::Data state);
  /// Texts are long and seldom change, so they go into the base, reliably, and the update only refers to them. A
  /// state that has not changed goes a few times more, in case those were lost, and then only now and then: a parked
  /// car would otherwise tell everybody the same many times a second. A joiner waits a second at most for it.
  void sendUnreliably(int view, wire::Data state, int updatesPerSecond);
  /// Somebody else may have written the base since.
  void forgetSent() {
    sent_.clear();
    lastUnreliable_.clear();
  }

  /// The whole state, if this message is an update and all that it refers to has arrived.
  std::optional<wire::Data> receive(const wire::Stream& message);

 private:
  static constexpr int kRepeatsOfAStillState = 3;

  void sendBase(int view, wire::StreamKind kind, wire::Data base);
  /// Counts the updates that the state has stood still for.
  bool isWorthSending(const wire::Data& state, int updatesPerSecond);

  wire::Data sent_;
  wire::Data received_;
  wire::Data lastUnreliable_;
  int stillFor_ = 0;
};

}  // namespace kelvard
