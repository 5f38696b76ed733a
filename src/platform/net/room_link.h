#pragma once

#include <deque>
#include <optional>

#include "platform/net/room_transport.h"
#include "platform/net/server_clock.h"
#include "protocol/codec.h"

namespace kelvard {

/// Messages to and from the room service, over the application's transport: encodes, batches, queues and keeps time.
class RoomLink {
 public:
  /// With an empty address, or without a transport, the link is lost at once.
  void open(const std::string& address);
  void close();
  /// It was opened, and nothing more will arrive.
  bool isLost() const { return isWanted_ && state_ == RoomTransport::State::Closed; }

  /// Goes out with the next `flush`. Throws for a message that breaks a limit; a closed link drops it.
  void send(const wire::ClientMessage& message);
  void flush();

  /// `holding`: the queue is not being read, so unreliable updates would only go stale in it.
  void poll(bool holding);
  std::optional<wire::ServerMessage> next();

  const ServerClock& clock() const { return clock_; }

 private:
  void accept(wire::ServerMessage message, bool holding);

  std::shared_ptr<RoomTransport> transport_;
  RoomTransport::State state_ = RoomTransport::State::Closed;
  bool isWanted_ = false;
  Outbox outbox_;
  std::deque<wire::ServerMessage> inbox_;
  ServerClock clock_;
};

RoomLink& roomLink();

}  // namespace kelvard
