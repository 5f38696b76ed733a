/*
 * Sends a view's state as its difference from the last base sent, and rebuilds whole states from
 * what arrives. Both ways of sending go through `sendBase`, which alone moves the sent base
 * forward; `receive` keeps a separate base for the other direction.
 */
#include "platform/net/stream_history.h"

#include <algorithm>
#include <utility>

#include "platform/net/room_link.h"

namespace kelvard {

void StreamHistory::sendReliably(int view, wire::Data state) {
  sendBase(view, wire::StreamKind::Reliable, std::move(state));
}

void StreamHistory::sendUnreliably(int view, wire::Data state, int updatesPerSecond) {
  if (!isWorthSending(state, updatesPerSecond)) return;
  wire::Data texts(state.size());
  for (size_t i = 0; i < state.size(); ++i) {
    if (state[i].as<std::string>()) texts[i] = std::exchange(state[i], wire::Unchanged{});
  }
  // The base goes first, as the marks in the update refer to the texts in it.
  sendBase(view, wire::StreamKind::BaseOnly, std::move(texts));
  roomLink().send(wire::Stream{view, wire::StreamKind::Unreliable, std::move(state)});
}

bool StreamHistory::isWorthSending(const wire::Data& state, int updatesPerSecond) {
  if (state != lastUnreliable_) {
    lastUnreliable_ = state;
    stillFor_ = 0;
    return true;
  }
  ++stillFor_;
  // At 10 updates a second, a still state goes out at counts 1, 2, 3, 10, 20 and so on.
  return stillFor_ <= kRepeatsOfAStillState || stillFor_ % std::max(updatesPerSecond, 1) == 0;
}

void StreamHistory::sendBase(int view, wire::StreamKind kind, wire::Data base) {
  if (base == sent_) return;
  // The server drops a client whose whole state is too large, so that must throw here first.
  wire::encodeRequest(wire::Stream{view, kind, base});
  roomLink().send(wire::Stream{view, kind, wire::leaveOut(base, sent_)});
  sent_ = std::move(base);
}

std::optional<wire::Data> StreamHistory::receive(const wire::Stream& message) {
  wire::Data state = message.values;
  if (!wire::fillIn(state, received_)) return {};
  // An unreliable update may be lost on the way, so it never becomes a base.
  if (message.kind != wire::StreamKind::Unreliable) received_ = state;
  if (message.kind == wire::StreamKind::BaseOnly) return {};
  return state;
}

}  // namespace kelvard
