#pragma once

#include <vector>

#include "platform/scene/objects.h"

// What the local player's shots do to the offline enemies, and the enemies' shots to the player.

namespace kelvard {

/// A shot of the player's struck this part: when it belongs to an offline enemy, the enemy takes the body or head
/// damage, the player earns the money and the experience of a kill, and the hit mark shows. False for anything else.
bool strikeOfflineEnemy(SceneObject& struck, int bodyDamage, int headDamage);
/// A blast's share of damage to the offline enemy this part belongs to, once for each enemy in `struckAlready`: a kill
/// earns its reward, and a boss pays for each hit. False when the part is none of an enemy's.
bool blastOfflineEnemy(SceneObject& part, float damage, std::vector<const SceneObject*>& struckAlready);
/// An enemy's shot reached the local player's body in an offline match.
void woundOfflinePlayer(SceneObject& body, int damage);

}  // namespace kelvard
