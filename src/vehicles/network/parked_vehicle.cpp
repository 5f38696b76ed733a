/*
 * Both helpers look up an optional component and do nothing when the vehicle lacks it; the second
 * also does nothing outside a room, where the offline health stays.
 */
#include "vehicles/network/parked_vehicle.h"

#include "ai/offline/single_player_damage.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/net/network_session.h"

namespace kelvard {

void keepEnemiesClearWhileParked(SceneObject& vehicle, bool driven) {
  if (Ref<NavObstacle> obstacle = vehicle.get<NavObstacle>()) obstacle->setEnabled(!driven);
}

void keepHealthOfThisMatch(SceneObject& vehicle) {
  if (!network().inRoom()) return;
  if (Ref<SinglePlayerDamage> offline = vehicle.get<SinglePlayerDamage>()) destroy(Ref<Component>(offline));
}

}  // namespace kelvard
