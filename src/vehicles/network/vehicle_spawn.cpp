/*
 * Keeps the map's vehicle spots filled and clears the vehicles away between matches. Each
 * VehicleSpawn runs a timer on the one machine that may create vehicles; when it is full, the spot
 * is checked and, if free, gets a new vehicle that is told its origin and side. In a room the
 * check goes through the list in VehicleHandler, otherwise through a search of the scene. The
 * static methods of VehicleHandler serve the end of a match: first the local rider gets out, then
 * the vehicles and seats are cleared.
 */
#include "vehicles/network/vehicle_spawn.h"

#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/net/network_session.h"
#include "platform/scene/type.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/player_sync.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_damage.h"
#include "vehicles/network/vehicle_detector.h"

namespace kelvard {
namespace {

// In a room only the master client makes vehicles; if each client did, a spot would be filled once
// per player.
bool spawnsHere() { return !network().inRoom() || network().isMasterClient(); }

}  // namespace

void VehicleSpawnPoint::describe(Type<VehicleSpawnPoint>& type) {
  type.field("point", &VehicleSpawnPoint::point)
      .field("IsBusy", &VehicleSpawnPoint::IsBusy)
      .field("team", &VehicleSpawnPoint::team);
}

void VehicleHandler::describe(Type<VehicleHandler>& type) { type.field("SpawnPoints", &VehicleHandler::SpawnPoints); }

void VehicleHandler::onWake() {
  Ref<ConnectMenu> settings = ConnectMenu::instance;
  // Matches "Sp" anywhere in the mode's name, with that capital. The instance then stays unset by
  // this handler, and code that asks for it must cope with none.
  if (settings && settings->gameMode.find("Sp") != std::string::npos) {
    setEnabled(false);
    return;
  }
  instance = this;
}

void VehicleHandler::onFirstFrame() {
  if (!network().inRoom()) return;
  const std::string mode = network().roomProperties().getString("GameMode");
  if (mode == "Zombies" || mode == "WaveZombies") object().setActive(false);
}

void VehicleHandler::GetOutAtTheEnd() {
  const Ref<VehicleDetector> probe = VehicleDetector::instance;
  const Ref<SceneObject> vehicle = probe ? probe->CurrentVehicle : Ref<SceneObject>();
  if (!vehicle) return;
  // The car is tried first, and the return keeps the helicopter from being tried after it.
  if (Ref<VehicleBehaviour> car = vehicle->get<VehicleBehaviour>()) return car->ExitVehicle();
  if (Ref<HelicopterBehaviour> helicopter = vehicle->get<HelicopterBehaviour>()) helicopter->ExitVehicle();
}

void VehicleHandler::ClearForNextMatch() {
  // Only the master destroys, but each client that runs this forgets its own list of seats. The
  // search goes by component, so vehicles delivered by a shop are taken away as well.
  if (network().isMasterClient()) {
    for (const Ref<VehicleBehaviour>& car : findAll<VehicleBehaviour>()) network().destroy(&car->object());
    for (const Ref<HelicopterBehaviour>& helicopter : findAll<HelicopterBehaviour>()) {
      network().destroy(&helicopter->object());
    }
  }
  PlayerSync::playersInVehicle.get().clear();
}

bool VehicleHandler::anyNear(Vec3 point, float radius) const {
  for (const Ref<VehicleDamage>& vehicle : Vehicles) {
    // Entries whose vehicle is gone are skipped, not removed. A vehicle exactly at the radius
    // counts as near.
    if (vehicle && length(vehicle->object().position() - point) <= radius) return true;
  }
  return false;
}

void VehicleSpawn::describe(Type<VehicleSpawn>& type) {
  type.field("VehicleToSpawn", &VehicleSpawn::VehicleToSpawn)
      .field("TimeToRespawnAfterDestroy", &VehicleSpawn::TimeToRespawnAfterDestroy)
      .field("LastSavedTeam", &VehicleSpawn::LastSavedTeam)
      .field("nearRadius", &VehicleSpawn::nearRadius);
  type.state("timer", &VehicleSpawn::timer).state("Destroyed", &VehicleSpawn::Destroyed);
}

// The timer starts full, so the first frame already checks the spot instead of waiting out an
// interval.
void VehicleSpawn::onWake() { timer = TimeToRespawnAfterDestroy; }

bool VehicleSpawn::isFree() const {
  const Vec3 here = object().position();
  // Without a handler, a room falls back to the scene search below too.
  if (Ref<VehicleHandler> handler = VehicleHandler::instance; handler && network().inRoom()) {
    return !handler->anyNear(here, nearRadius);
  }
  // Offline vehicles carry no networked health: any vehicle near the spot fills it.
  bool free = true;
  searchComponents<VehicleBehaviour>([&](VehicleBehaviour& vehicle) {
    if (length(vehicle.object().position() - here) <= nearRadius) free = false;
    // The first vehicle found near ends the search.
    return !free;
  });
  searchComponents<HelicopterBehaviour>([&](HelicopterBehaviour& helicopter) {
    if (length(helicopter.object().position() - here) <= nearRadius) free = false;
    return !free;
  });
  return free;
}

void VehicleSpawn::onFrame() {
  // The timer stands still on clients that are not the master. One that takes over with its timer
  // still full from onWake checks the spot at once, and isFree prevents a second vehicle.
  if (!spawnsHere()) return;
  timer += frameTime();
  if (timer < TimeToRespawnAfterDestroy) return;
  if (isFree()) Spawn(LastSavedTeam);
  // Restarts whether or not a vehicle was made: with 10 seconds set, an occupied spot is looked at
  // again 10 seconds later.
  timer = 0;
}

void VehicleSpawn::Spawn(int team) {
  Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (director && (director->gameMode == "GunGame" || director->gameMode == "FindObject")) return;
  if (!VehicleToSpawn) return;
  // Remembered for onFrame, which refills the spot for the same side.
  LastSavedTeam = team;
  const bool room = network().inRoom();
  Ref<SceneObject> made =
      room ? network().instantiateRoomObject(VehicleToSpawn, object().position(), object().rotation())
           : instantiate(VehicleToSpawn, object().position(), object().rotation());
  if (!made) return;
  // Team 0 takes the first team's name and any other number the second's; without a director the
  // vehicle has no side.
  const std::optional<std::string> side =
      director ? std::optional<std::string>(team == 0 ? director->team_1.teamName : director->team_2.teamName)
               : std::nullopt;
  if (Ref<VehicleBehaviour> vehicle = made->get<VehicleBehaviour>()) {
    vehicle->origin = this;
    vehicle->teamName = side;
  }
  if (Ref<HelicopterBehaviour> helicopter = made->get<HelicopterBehaviour>()) {
    helicopter->origin = this;
    helicopter->teamName = side;
  }
}

void VehicleSpawn::NotifyVehicleDestroyed() {
  if (!spawnsHere()) return;
  // Gives the full wait after a loss: with 10 seconds set and the timer at 9, the spot would
  // otherwise be refilled a second later.
  timer = 0;
  Destroyed = true;
}

}  // namespace kelvard
