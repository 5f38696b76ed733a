#pragma once

#include <functional>
#include <memory>
#include <string>

#include "protocol/packet.h"

namespace kelvard {

/// The device that carries packets to one room service at a time. No call waits. Destroying it closes it in order.
class RoomTransport {
 public:
  enum class State { Closed, Opening, Open };

  virtual ~RoomTransport() = default;

  /// `address` is "host" or "host:port". A failure shows as `Closed` in a later poll.
  virtual void open(const std::string& address) = 0;
  virtual void close() = 0;
  virtual State poll(const std::function<void(ByteView)>& receive) = 0;
  /// Only while it is open.
  virtual void send(ByteView packet, Delivery delivery) = 0;
  virtual void flush() = 0;
  /// Steady seconds, which run on even while no frames do.
  virtual double now() const = 0;
};

std::shared_ptr<RoomTransport> makeUdpTransport();

}  // namespace kelvard
