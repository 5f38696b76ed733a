#pragma once

#include <string>
#include <vector>

#include "platform/net/network_player.h"

namespace kelvard {

struct RoomOptions {
  int maxPlayers = 0;  // 0: as many as the server allows
  bool isVisible = true;
  bool isOpen = true;
  /// A "Password" that is not empty is kept by the server, which checks it on joining; all clients read it as "*".
  Value::Map properties;
  /// The keys that the lobby shows.
  std::vector<std::string> listedProperties;
};

/// An entry of the lobby's room list.
struct RoomInfo {
  std::string name;
  int playerCount = 0;
  int maxPlayers = 0;
  bool isOpen = true;
  PropertyTable properties;  // the listed ones

  bool needsPassword() const;
};

/// The room that this client is in. Outside one it is nameless and empty.
class Room {
 public:
  const std::string& name() const { return name_; }
  int maxPlayers() const { return maxPlayers_; }
  /// By actor number, so the master is the first. Copy it for a loop that may leave the room.
  const std::vector<NetworkPlayer>& players() const { return players_; }
  int playerCount() const { return static_cast<int>(players_.size()); }
  RoomProperties& properties() { return properties_; }

  bool isVisible() const { return isVisible_; }
  bool isOpen() const { return isOpen_; }
  /// Anybody may show or open the room; only the master may hide or close it.
  void setVisible(bool visible) { setAccess(visible, isOpen_); }
  void setOpen(bool open) { setAccess(isVisible_, open); }

 private:
  friend class NetworkSession;

  void setAccess(bool visible, bool open);

  std::string name_;
  int maxPlayers_ = 0;
  bool isVisible_ = false;
  bool isOpen_ = false;
  std::vector<NetworkPlayer> players_;
  RoomProperties properties_;
};

}  // namespace kelvard
