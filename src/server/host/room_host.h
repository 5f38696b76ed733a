#pragma once

#include <chrono>
#include <functional>

#include "protocol/udp_host.h"
#include "server/rooms/room_service.h"

namespace kelvard {

/// The room service on a UDP socket.
class RoomHost final : private UdpHost::Listener, private RoomService::Wire {
 public:
  static constexpr int kMaxClients = 1500;

  /// Throws `std::system_error` if the port cannot be had.
  explicit RoomHost(Endpoint endpoint);

  uint16_t port() const { return socket_.port(); }
  /// Serves on the calling thread, and says farewell to every client at the end.
  void runUntil(const std::function<bool()>& shouldStop);

 private:
  void onConnected(UdpHost::Peer peer) override { service_.connect(peer, socket_.addressOf(peer), now_); }
  void onPacket(UdpHost::Peer peer, ByteView packet) override { service_.receive(peer, packet, now_); }
  void onDisconnected(UdpHost::Peer peer) override { service_.disconnect(peer); }

  void send(int peer, ByteView packet, Delivery delivery) override { socket_.send(peer, packet, delivery); }
  void close(int peer) override { socket_.close(peer); }
  size_t backlog(int peer) const override { return socket_.backlog(peer); }

  void reportLoad();

  UdpHost socket_;
  RoomService service_;
  double now_ = 0;
  double nextReportAt_ = 0;
  size_t reportedClients_ = 0;
};

}  // namespace kelvard
