#pragma once

#include <optional>

#include "protocol/messages.h"

namespace kelvard {

/// What one view last sent and received reliably, so that unchanged values need not travel again. The server keeps the
/// same base and hands it to joiners.
class StreamHistory {
 public:
  void sendReliably(int view, wire::Data state);
  /// Texts are long and seldom change, so they go into the base, reliably, and the update only refers to them.
  void sendUnreliably(int view, wire::Data state);
  /// Somebody else may have written the base since.
  void forgetSent() { sent_.clear(); }

  /// The whole state, if this message is an update and all that it refers to has arrived.
  std::optional<wire::Data> receive(const wire::Stream& message);

 private:
  void sendBase(int view, wire::StreamKind kind, wire::Data base);

  wire::Data sent_;
  wire::Data received_;
};

}  // namespace kelvard
