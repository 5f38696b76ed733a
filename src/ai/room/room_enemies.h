#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/objects.h"

// The room's live enemies and the one way of bringing a new one into a room. The master keeps the list: the director's
// spawners and the wave mode add what they create, and an enemy leaves it when it dies. A new master rebuilds it from
// the enemies it takes over.

namespace kelvard {

class MultiplayerAi;

/// The live enemies this client knows as master; entries that have gone are dropped on every read.
std::vector<Ref<SceneObject>>& aliveRoomEnemies();
/// How many of them shoot (soldiers), or strike (zombies).
int countAliveRoomEnemies(bool soldiers);

/// On the master: creates the enemy template of that name over the network, as an object of the room, and adds it
/// to the live list. With `hidden` it waits switched off far below the map until `placeRoomEnemy` shows it. Empty on
/// any other client, or for a name that is not an enemy's template.
Ref<SceneObject> spawnRoomEnemy(std::string_view templateName, Vec3 position, Quat rotation = {}, bool hidden = false);
/// Moves a hidden enemy to its place and shows it.
void placeRoomEnemy(const Ref<SceneObject>& enemy, Vec3 position);
/// For tests and the benchmark: `count` enemies of that kind, spread round the points in turn. The number made.
int spawnRoomEnemies(std::string_view templateName, int count, const std::vector<Ref<SceneObject>>& points);

/// The room enemy that this part belongs to, if any.
Ref<MultiplayerAi> roomEnemyOf(SceneObject& part);

/// A player's shot struck this part: when it belongs to a living room enemy, the damage is sent to every client, and
/// the shooter's client earns the money, the experience and the kill. False for anything else.
bool strikeRoomEnemy(SceneObject& struck, int bodyDamage, int headDamage, bool firedByPlayer);
/// A blast's share of damage to a room enemy, once for each enemy in `struckAlready`. False when the part is none.
bool blastRoomEnemy(SceneObject& part, float damage, std::vector<const SceneObject*>& struckAlready);
/// A car or tank that this client drives ran into this part: a room enemy there dies on every client.
bool runOverRoomEnemy(SceneObject& part);

}  // namespace kelvard
