/*
 * On its first frame a point compares the match's game mode with its own, then either places its
 * template at its own position and rotation or switches itself off. Without connect settings, or
 * for a player whose enemy type is `ImZombie`, it does neither and stays enabled.
 */
#include "ai/shops/box_spawn_point.h"

#include "ai/offline/enemy_types.h"
#include "match/connect/connect_menu.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

std::string_view modeName(AiSpawnerStates mode) {
  switch (mode) {
    case AiSpawnerStates::SpFindObject: return offline_modes::SpFind;
    case AiSpawnerStates::SpKillANumberOfZombies: return offline_modes::SpKill;
    case AiSpawnerStates::SpTime: return offline_modes::SpTime;
    case AiSpawnerStates::SpWave: return offline_modes::SpWave;
  }
  // A value without a case gives an empty name, which matches only an empty game mode.
  return {};
}

}  // namespace

void SingleplayerBoxSpawnPoint::describe(Type<SingleplayerBoxSpawnPoint>& type) {
  type.field("gameMode", &SingleplayerBoxSpawnPoint::gameMode)
      .field("boxPrefab", &SingleplayerBoxSpawnPoint::boxPrefab);
}

void SingleplayerBoxSpawnPoint::onFirstFrame() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!settings || settings->enemyType == enemy_types::ImZombie) return;
  if (settings->gameMode != modeName(gameMode)) {
    setEnabled(false);
    return;
  }
  if (boxPrefab) instantiate(boxPrefab, object().position(), object().rotation());
}

}  // namespace kelvard
