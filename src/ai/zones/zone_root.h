#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"

// The layout of a map's zones, which the zone modes lead the player through one after another.

namespace kelvard {

/// Marks the root of a map's zones: child i is zone i, and child 0 is where the match starts.
class TopInHierarchy final : public Component {
 public:
  static inline Static<Ref<TopInHierarchy>> instance;

  static void describe(Type<TopInHierarchy>&) {}

 private:
  void onWake() override { instance = this; }
};

/// A zone's enemies and its quota of kills.
class ZoneOptions final : public Component {
 public:
  std::vector<Template> zombieAiPool, humanAiPool;
  int numberToSpawn = 1;

  static void describe(Type<ZoneOptions>& type);
};

/// Where its zone's enemies come in.
class BotSpawnPoint final : public Component {
 public:
  static void describe(Type<BotSpawnPoint>&) {}
};

/// A place for an object to find in its zone.
class ObjectSpawnPoint final : public Component {
 public:
  static void describe(Type<ObjectSpawnPoint>&) {}
};

/// Where a player comes in in its zone, in the room mode that leads through zones.
class ZoneSpawn final : public Component {
 public:
  static void describe(Type<ZoneSpawn>&) {}
};

/// Switched off when its zone is cleared.
class DisableOnZoneCleared final : public Component {
 public:
  static void describe(Type<DisableOnZoneCleared>&) {}
};

/// Switched on when its zone is cleared.
class EnableOnZoneCleared final : public Component {
 public:
  static void describe(Type<EnableOnZoneCleared>&) {}
};

/// The entrance of a zone: shown when the zone before it is cleared, it moves the match into its zone when the
/// local player, or a vehicle that the local player drives, passes it.
class OnEnterNewZoneTrigger final : public Component {
 public:
  std::vector<Ref<SceneObject>> m_objectsToEnable, m_objectsToDisable;
  /// Room players who have entered the zone being opened, for the whole run.
  static inline Static<std::vector<std::string>> playersInZone;

  static void describe(Type<OnEnterNewZoneTrigger>& type);

  /// The gate closes behind the player, and what the zone switches on and off changes.
  void openZone();
  /// In a room: starts the zone a second from now if every player of the room has entered it.
  static TimedSequence StartNewZoneCheck();
  /// In a room, after the local player has entered: starts the zone if nobody else is still outside.
  static TimedSequence urgh();
  /// Whether each of the room's players, or each but the local one, has entered.
  static bool everyoneEntered(bool countLocal);

 private:
  void onTriggerEnter(Collider& other) override;
  void enterOffline();
  void enterInRoom();
};

/// The buy stations of the zone before `zone` move to the places of the stations of `zone`, which go.
void moveShopsInto(int zone);

/// "SpClearArea", "SpClearZoneObject" and "SpClearZoneTime" lead the player through the zones one after another.
bool isZoneMode(const std::string& gameMode);
/// The transforms of the markers of one kind under a zone, inactive ones too, in the order found.
template <class Marker>
std::vector<Ref<SceneObject>> markersOfZone(const SceneObject& zone) {
  std::vector<Ref<SceneObject>> found;
  for (const Ref<Marker>& marker : zone.allInChildren<Marker>(Inactive::Include)) found.emplace_back(marker->object());
  return found;
}
/// Zone `index` of the zone root; none when there is no such zone.
Ref<SceneObject> zoneAt(int index);
/// What a cleared zone switches: its `DisableOnZoneCleared` objects go and its `EnableOnZoneCleared` ones come.
void showZoneCleared(int index);

}  // namespace kelvard
