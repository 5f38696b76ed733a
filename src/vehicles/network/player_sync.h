#pragma once

#include <map>
#include <vector>

#include "platform/net/network_component.h"

namespace kelvard {

/// The seat registry: which body sits in which vehicle, by view ids. Every client keeps a copy; the master's decides.
/// The master hands its copy to each player who joins, and to everybody soon after it changes: a joiner's replay and
/// the exits that are not kept for it would otherwise leave copies apart for good.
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
  static constexpr float kResendPause = 1;  // seconds between two hand-outs of a changing list

  /// Set by every change to the list, and by a change of master.
  static inline Static<bool> listChanged;

  void onFrame() override;
  void onPlayerJoined(const NetworkPlayer& player) override;
  void onMasterClientSwitched(const NetworkPlayer&) override { listChanged.get() = true; }
  std::vector<int> pairs() const;
  void InitPlayersInVehicleList(std::vector<int> pairs);

  float sinceSent_ = 0;  // seconds
};

}  // namespace kelvard
