#pragma once

#include <map>
#include <string>
#include <vector>

#include "server/operator_log.h"
#include "server/rooms/room.h"

namespace kelvard::rooms {

/// The clients and rooms of one region and application version.
class Lobby {
 public:
  static constexpr size_t kMaxRooms = wire::kMaxItems;
  static constexpr double kListingInterval = 0.5;  // seconds

  explicit Lobby(const OperatorLog& log) : log_(log) {}

  void admit(Client& client);
  void release(Client& client);
  bool isEmpty() const { return clients_.empty(); }
  size_t roomCount() const { return rooms_.size(); }

  void createRoom(Client& client, const wire::CreateRoom& request, double now);
  void joinRoom(Client& client, const wire::JoinRoom& request);
  void leaveRoom(Client& client);

  /// To one client, if it watches.
  void sendListing(Client& client);
  /// To all who watch, if it is time and anything has changed.
  void refreshListing(double now);

 private:
  Broadcast listing() const;

  const OperatorLog& log_;
  std::vector<Client*> clients_;
  std::map<std::string, Room> rooms_;
  Bytes lastListing_;
  double nextListingAt_ = 0;
};

}  // namespace kelvard::rooms
