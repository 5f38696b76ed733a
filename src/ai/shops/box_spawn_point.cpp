#include "ai/shops/box_spawn_point.h"

#include "match/connect/connect_menu.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

const char* modeName(AiSpawnerStates mode) {
  switch (mode) {
    case AiSpawnerStates::SpFindObject: return "SpFind Object";
    case AiSpawnerStates::SpKillANumberOfZombies: return "SpKill a number of zombies";
    case AiSpawnerStates::SpTime: return "SpTime";
    case AiSpawnerStates::SpWave: return "SpWave";
  }
  return "";
}

}  // namespace

void SingleplayerBoxSpawnPoint::describe(Type<SingleplayerBoxSpawnPoint>& type) {
  type.field("gameMode", &SingleplayerBoxSpawnPoint::gameMode)
      .field("boxPrefab", &SingleplayerBoxSpawnPoint::boxPrefab);
}

void SingleplayerBoxSpawnPoint::onFirstFrame() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!settings || settings->enemyType == "ImZombie") return;
  if (settings->gameMode != modeName(gameMode)) {
    setEnabled(false);
    return;
  }
  if (boxPrefab) instantiate(boxPrefab, object().position(), object().rotation());
}

}  // namespace kelvard
