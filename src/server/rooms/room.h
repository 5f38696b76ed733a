#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "server/rooms/match.h"

namespace kelvard::rooms {

/// A room's players, properties and matches. It exists for as long as anybody is in it.
class Room {
 public:
  static bool isAcceptable(const wire::CreateRoom& request);
  Room(const wire::CreateRoom& request, double now);

  const std::string& name() const { return name_; }
  bool isVisible() const { return access_.isVisible; }
  int playerCount() const { return static_cast<int>(players_.size()); }
  wire::RoomSummary summary() const;

  std::optional<RoomRefusal> refusalFor(const std::string& password) const;
  void admit(Client& client);
  void release(Client& client);

  /// The client's profile has taken the change already.
  void handle(Client& sender, const wire::SetProfile& change);
  void handle(Client& sender, const wire::RoomAccess& wish);
  void handle(Client& sender, const wire::SetRoomProperties& request);
  void handle(Client& sender, const wire::AddToCounter& request);
  void handle(Client& sender, const wire::EnterMatch& match);
  void handle(Client& sender, const wire::Call& call);
  /// Whatever else concerns the sender's match alone.
  template <class Message>
  void handle(Client& sender, const Message& message) {
    toMatch(sender, message);
  }

 private:
  Client& master() const { return *players_.front(); }
  void toMatch(Client& sender, const auto& message) {
    matches_.at(sender.match.number).handle({sender, &sender == &master()}, message);
  }
  void leaveMatch(Client& client);
  void tellAll(const wire::ServerMessage& message, const Client* except = nullptr);

  std::string name_;
  std::string password_;
  int maxPlayers_;
  wire::RoomAccess access_;
  wire::Properties properties_;
  std::vector<std::string> listedKeys_;
  double createdAt_;
  int lastNumber_ = 0;
  std::vector<Client*> players_;  // longest present first
  std::map<int, Match> matches_;  // those that somebody is in
};

}  // namespace kelvard::rooms
