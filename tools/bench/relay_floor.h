#pragma once

#include <sys/types.h>

#include <cstdint>

namespace kelvard {

/// The least that a relay on the same transport can do, as a child process: it reads nothing, passes each packet on to
/// the sender's room, and flushes every 10 ms. A connection's first packet is the one byte of its room's number.
class FloorRelay {
 public:
  explicit FloorRelay(int maxClients);
  FloorRelay(const FloorRelay&) = delete;
  ~FloorRelay();

  pid_t id() const { return id_; }
  uint16_t port() const { return port_; }

 private:
  pid_t id_ = 0;
  uint16_t port_ = 0;
};

}  // namespace kelvard
