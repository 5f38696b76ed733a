#pragma once

#include <memory>
#include <string>

#include "platform/net/properties.h"

namespace kelvard {

/// A handle to a player of the room, or to the local player anywhere. It can be an argument of a call, and stays
/// readable after its player has left. An empty one reads as a nameless player who has left.
class NetworkPlayer {
 public:
  NetworkPlayer() = default;

  explicit operator bool() const { return record_ != nullptr; }
  bool operator==(const NetworkPlayer& other) const { return record_ == other.record_; }

  /// From 1, in the order of joining, and never used twice in a room; 0 outside a room.
  int actorNumber() const { return record().number; }
  /// Differs between any two clients of the service.
  const std::string& userId() const { return record().userId; }
  const std::string& nickName() const { return record().nickName; }
  PlayerProperties& properties() const;

  bool isLocal() const;
  bool isMasterClient() const;
  bool isInactive() const { return record().hasLeft; }
  /// "'ann' (master)", "#02 ", "'bob' (inactive)".
  std::string toText() const;

 private:
  friend class NetworkSession;

  struct Record {
    int number = 0;
    std::string userId;
    std::string nickName;
    PlayerProperties properties;
    bool hasLeft = false;
  };

  explicit NetworkPlayer(Record record) : record_(std::make_shared<Record>(std::move(record))) {}
  Record& record() const;

  std::shared_ptr<Record> record_;
};

/// A player who has left by the time that the call arrives is given as an inactive one with only a number.
template <>
struct ValueForm<NetworkPlayer> {
  static Value pack(const NetworkPlayer& player);
  static std::optional<NetworkPlayer> unpack(const Value& value);
};

}  // namespace kelvard
