/*
 * Messages lie back to back in one buffer per delivery kind, with a cut wherever a new packet
 * begins; draining sends views of that buffer.
 */
#include "protocol/packet.h"

namespace kelvard {

void Outbox::add(ByteView message, Delivery delivery) {
  const bool reliable = delivery == Delivery::Reliable;
  Lane& lane = reliable ? reliable_ : unreliable_;
  const size_t filled = lane.bytes.size() - (lane.cuts.empty() ? 0 : lane.cuts.back());
  // With 1000 unreliable bytes waiting, 300 more would exceed 1200, so a cut goes in at 1000. An
  // empty packet is not cut.
  if (filled > 0 && filled + message.size() > (reliable ? kReliablePacketBytes : kUnreliablePacketBytes)) {
    lane.cuts.push_back(lane.bytes.size());
  }
  lane.bytes.insert(lane.bytes.end(), message.begin(), message.end());
}

void Outbox::drain(const std::function<void(ByteView, Delivery)>& send) {
  for (Lane* lane : {&reliable_, &unreliable_}) {
    if (lane->bytes.empty()) continue;
    // The buffer's end closes the last packet, so each cut now serves as an end.
    lane->cuts.push_back(lane->bytes.size());
    size_t start = 0;
    for (const size_t end : lane->cuts) {
      send(ByteView(lane->bytes).subspan(start, end - start),
           lane == &reliable_ ? Delivery::Reliable : Delivery::Unreliable);
      start = end;
    }
    lane->cuts.clear();
    lane->bytes.clear();
    if (lane->bytes.capacity() > kReliablePacketBytes) lane->bytes.shrink_to_fit();
  }
}

}  // namespace kelvard
