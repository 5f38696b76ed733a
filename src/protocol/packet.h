#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace kelvard {

using Bytes = std::vector<uint8_t>;
using ByteView = std::span<const uint8_t>;

/// Reliable packets arrive once and in order. Unreliable ones may be lost, but never overtake each other.
enum class Delivery { Reliable, Unreliable };

/// Gathers encoded messages into few packets: sending costs by the datagram, not by the message.
class Outbox {
 public:
  /// An unreliable packet must fit one datagram, or losing any part would lose it all.
  static constexpr size_t kUnreliablePacketBytes = 1200;
  static constexpr size_t kReliablePacketBytes = 16 << 10;

  void add(ByteView message, Delivery delivery);
  /// Hands over the packets, the reliable ones first, and is empty afterwards.
  void drain(const std::function<void(ByteView, Delivery)>& send);
  size_t size() const { return reliable_.bytes.size() + unreliable_.bytes.size(); }

 private:
  struct Lane {
    Bytes bytes;
    std::vector<size_t> cuts;  // where each packet but the first begins
  };

  Lane reliable_;
  Lane unreliable_;
};

}  // namespace kelvard
