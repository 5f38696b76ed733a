#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/objects.h"

namespace kelvard {

class VehicleDamage;

/// A fixed vehicle spot of a map, and the side it serves.
struct VehicleSpawnPoint {
  Ref<SceneObject> point;
  bool IsBusy = false;
  int team = 0;  // 0 the first team, otherwise the second

  static void describe(Type<VehicleSpawnPoint>& type);
};

/// The scene's registry of live vehicles and of its spots.
class VehicleHandler final : public Component {
 public:
  static inline Static<Ref<VehicleHandler>> instance;

  std::vector<VehicleSpawnPoint> SpawnPoints;
  std::vector<Ref<VehicleDamage>> Vehicles;

  static void describe(Type<VehicleHandler>& type);
  /// Whether a live vehicle stands within `radius` metres of `point`.
  bool anyNear(Vec3 point, float radius) const;
  /// As a room's match ends, the local rider gets out, while the body is still there to leave by.
  static void GetOutAtTheEnd();
  /// Before the room reloads its map: the master takes every vehicle away and the seats are forgotten, so that the
  /// next match opens with each spot filled afresh and nobody aboard.
  static void ClearForNextMatch();

 private:
  void onWake() override;
  void onFirstFrame() override;
};

/// Keeps a spot filled: on the master client (or offline), every `TimeToRespawnAfterDestroy` seconds, it makes the
/// spot's vehicle when none stands near. A match opens with every spot filled.
class VehicleSpawn final : public Component {
 public:
  Template VehicleToSpawn;
  float TimeToRespawnAfterDestroy = 10;  // seconds
  float timer = 0;
  bool Destroyed = false;
  int LastSavedTeam = 0;
  float nearRadius = 10;  // metres within which a vehicle keeps the spot filled

  static void describe(Type<VehicleSpawn>& type);

  void Spawn(int team);
  void NotifyVehicleDestroyed();

 private:
  void onWake() override;
  void onFrame() override;
  bool isFree() const;
};

}  // namespace kelvard
