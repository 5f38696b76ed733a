#pragma once

#include <map>
#include <vector>

#include "platform/net/network_component.h"

namespace kelvard {

/// The seat registry: which body sits in which vehicle, by view ids. Every client keeps a copy; the master's decides,
/// and the master hands its copy to each player who joins.
class PlayerSync final : public NetworkComponent {
 public:
  /// Body view id to vehicle view id; at most one entry for a body.
  static inline Static<std::map<int, int>> playersInVehicle;

  static void describe(Type<PlayerSync>& type);

  static void AddToList(int playerViewId, int vehicleViewId);
  static void RemoveToList(int playerViewId);
  static bool HasVehicle(int vehicleViewId);
  static const std::map<int, int>& GetPlayersInVehicle() { return playersInVehicle.get(); }

  void SendPlayersInVehicle(const NetworkPlayer& newPlayer);

 private:
  void onPlayerJoined(const NetworkPlayer& player) override;
  void InitPlayersInVehicleList(std::vector<int> pairs);
};

}  // namespace kelvard
