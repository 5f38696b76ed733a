/*
 * Holds the seats in one static map and brings the clients' copies together. Changes raise
 * `listChanged`, the master's `onFrame` sends the map as a flat list, and
 * `InitPlayersInVehicleList` unseats and seats bodies until they match it.
 */
#include "vehicles/network/player_sync.h"

#include "platform/scene/type.h"
#include "player/body/player_network_controller.h"

namespace kelvard {

void PlayerSync::describe(Type<PlayerSync>& type) {
  type.remoteCall("InitPlayersInVehicleList", &PlayerSync::InitPlayersInVehicleList, Caller::Master);
}

void PlayerSync::AddToList(int playerViewId, int vehicleViewId) {
  // With 7 seated in 20, adding (7, 20) again changes nothing, while (7, 31) moves the body and
  // raises the flag. Repeats therefore cause no traffic.
  auto [seat, added] = playersInVehicle.get().try_emplace(playerViewId, vehicleViewId);
  if (!added && seat->second == vehicleViewId) return;
  seat->second = vehicleViewId;
  listChanged.get() = true;
}

void PlayerSync::RemoveToList(int playerViewId) {
  if (playersInVehicle.get().erase(playerViewId)) listChanged.get() = true;
}

bool PlayerSync::HasVehicle(int vehicleViewId) {
  return std::ranges::any_of(playersInVehicle.get(), [&](const auto& seat) { return seat.second == vehicleViewId; });
}

void PlayerSync::onFrame() {
  sinceSent_ += frameTime();
  // The flag stays set until a send happens, so changes made during the pause go out together, and
  // a client that becomes master later still sends its own.
  if (!listChanged.get() || sinceSent_ < kResendPause || !network().inRoom() || !network().isMasterClient()) return;
  listChanged.get() = false;
  sinceSent_ = 0;
  view().call("InitPlayersInVehicleList", RemoteCallTarget::Others, pairs());
}

void PlayerSync::onPlayerJoined(const NetworkPlayer& player) {
  if (network().isMasterClient()) SendPlayersInVehicle(player);
}

void PlayerSync::SendPlayersInVehicle(const NetworkPlayer& newPlayer) {
  view().call("InitPlayersInVehicleList", newPlayer, pairs());
}

// Seats {7: 20, 9: 20} become [7, 20, 9, 20].
std::vector<int> PlayerSync::pairs() const {
  std::vector<int> pairs;
  pairs.reserve(2 * playersInVehicle.get().size());
  for (const auto& [body, vehicle] : playersInVehicle.get()) {
    pairs.push_back(body);
    pairs.push_back(vehicle);
  }
  return pairs;
}

void PlayerSync::InitPlayersInVehicleList(std::vector<int> pairs) {
  // The master's list is the truth: seats that the replayed calls left behind give way to it.
  std::map<int, int> listed;
  // An odd last number is dropped, and so is a pair whose body or vehicle has no view here.
  for (size_t k = 0; k + 1 < pairs.size(); k += 2) {
    if (NetworkView::find(pairs[k]) && NetworkView::find(pairs[k + 1])) listed[pairs[k]] = pairs[k + 1];
  }
  // A copy, because `RemoveToList` erases from the live map and would invalidate the iterator of
  // this loop.
  const std::map<int, int> seatedHere = playersInVehicle.get();
  for (const auto& [body, vehicle] : seatedHere) {
    auto match = listed.find(body);
    if (match != listed.end() && match->second == vehicle) continue;
    Ref<NetworkView> bodyView = NetworkView::find(body);
    Ref<PlayerNetworkController> seated = bodyView ? bodyView->get<PlayerNetworkController>() : nullptr;
    if (seated) {
      seated->leaveSeatHere();
    } else {
      RemoveToList(body);
    }
  }
  // Seating comes after the unseating above, so a body that changed vehicles has left the old one
  // first. Seats that already match are passed on as well.
  for (const auto& [body, vehicle] : listed) {
    Ref<PlayerNetworkController> rider = NetworkView::find(body)->get<PlayerNetworkController>();
    if (rider) rider->takeListedSeat(NetworkView::find(body)->owner().actorNumber(), vehicle);
  }
}

}  // namespace kelvard
