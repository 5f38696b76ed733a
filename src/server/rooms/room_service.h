#pragma once

#include <map>
#include <string>
#include <vector>

#include "server/rooms/lobby.h"

namespace kelvard {

/// The room service without its sockets: it takes bytes and a time, and gives bytes. It relays and orders, and does
/// not simulate. Times are steady seconds.
class RoomService {
 public:
  /// Named by the caller; a number may be used again once its connection has ended.
  using Connection = int;

  /// How often `flush` is meant to be called. Holding messages this long lets several share a datagram.
  static constexpr double kTickSeconds = 0.015;

  class Wire {
   public:
    virtual void send(Connection connection, ByteView packet, Delivery delivery) = 0;
    virtual void close(Connection connection) = 0;
    /// Bytes that were sent and have not arrived yet.
    virtual size_t backlog(Connection connection) const = 0;

   protected:
    ~Wire() = default;
  };

  RoomService(Wire& wire, OperatorLog log) : wire_(wire), log_(std::move(log)) {}
  RoomService(const RoomService&) = delete;

  void connect(Connection connection, std::string address, double now);
  /// A client that breaks the protocol or a quota is dropped. A request that merely comes at the wrong time, as an
  /// honest one can, is ignored.
  void receive(Connection connection, ByteView packet, double now);
  void disconnect(Connection connection);
  void flush(double now);

  size_t clientCount() const { return clients_.size(); }
  size_t roomCount() const;

 private:
  class Request;

  void drop(Connection connection, std::string_view reason);

  Wire& wire_;
  OperatorLog log_;
  std::map<Connection, rooms::Client> clients_;
  std::map<std::pair<std::string, std::string>, rooms::Lobby> lobbies_;  // by region and version
  int lastUserId_ = 0;
};

}  // namespace kelvard
