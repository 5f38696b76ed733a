#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/packet.h"

struct _ENetEvent;
struct _ENetHost;

namespace kelvard {

/// An IPv4 address and a port.
struct Endpoint {
  uint32_t host = 0;  // in network order
  uint16_t port = 0;

  /// From "name" or "name:port". May wait for a name server.
  static std::optional<Endpoint> resolve(const std::string& address, uint16_t defaultPort);
};

/// One UDP socket with its connections, for the client and the server alike.
class UdpHost {
 public:
  /// A connection's slot, which a later connection may take over.
  using Peer = int;

  class Listener {
   public:
    virtual void onConnected(Peer peer) = 0;
    virtual void onPacket(Peer peer, ByteView packet) = 0;
    /// Not called for a connection that this side closed.
    virtual void onDisconnected(Peer peer) = 0;

   protected:
    ~Listener() = default;
  };

  /// Without an endpoint it only makes connections. Throws `std::system_error` if the socket cannot be had.
  UdpHost(std::optional<Endpoint> listenAt, int maxPeers, size_t maxPacketBytes);
  UdpHost(const UdpHost&) = delete;
  ~UdpHost();

  Peer connect(Endpoint server);
  /// Sends what is still queued and a farewell, without waiting for an answer.
  void close(Peer peer);
  void closeAll();

  /// Takes in all that has arrived, without waiting.
  void poll(Listener& listener);
  /// Queues a packet for the next `flush` or `poll`.
  void send(Peer peer, ByteView packet, Delivery delivery);
  void flush();

  /// Bytes sent to the peer that it has not yet acknowledged.
  size_t backlog(Peer peer) const { return backlogs_[peer]; }
  std::string addressOf(Peer peer) const;
  uint16_t port() const;

 private:
  static void dispatch(const _ENetEvent& event, Listener& listener);

  _ENetHost* host_ = nullptr;
  std::vector<size_t> backlogs_;
};

}  // namespace kelvard
