#pragma once

#include <map>
#include <memory>
#include <optional>

#include "local_services/simulated_network.h"
#include "platform/net/room_transport.h"
#include "server/rooms/room_service.h"

namespace kelvard {

/// The real room service at the far end of a simulated network. Every address leads to it.
class SimulatedRooms final : public std::enable_shared_from_this<SimulatedRooms>, private RoomService::Wire {
 public:
  SimulatedRooms(std::shared_ptr<SimulatedNetwork> network, OperatorLog log);

  std::shared_ptr<RoomTransport> makeTransport(std::string clientAddress);
  static void unplug(RoomTransport& transport);
  static size_t bytesReceivedBy(const RoomTransport& transport);
  /// `watch` sees every packet that the transport receives from now on, as it arrives.
  static void watchReceived(RoomTransport& transport, std::function<void(ByteView)> watch);

  void start();
  void stop();
  /// Does what is due by the network's clock.
  void catchUp();

 private:
  class Lane;
  struct Link;
  class Transport;

  void send(int connection, ByteView packet, Delivery delivery) override;
  void close(int connection) override;
  size_t backlog(int) const override { return 0; }
  void serve(int connection, Link& link);

  std::shared_ptr<SimulatedNetwork> network_;
  OperatorLog log_;
  std::optional<RoomService> service_;
  std::map<int, std::shared_ptr<Link>> links_;
  int lastConnection_ = 0;
  double nextTickAt_ = 0;
};

}  // namespace kelvard
