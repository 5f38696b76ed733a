#pragma once

#include "ai/offline/ai_spawner.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// A place where something of the scene stands in one offline mode only: a barricade for the waves, say. It makes its
/// template there when the match is of its mode, and not for a player who plays the zombie.
class SingleplayerBoxSpawnPoint final : public Component {
 public:
  AiSpawnerStates gameMode = AiSpawnerStates::SpFindObject;
  Template boxPrefab;

  static void describe(Type<SingleplayerBoxSpawnPoint>& type);

 private:
  void onFirstFrame() override;
};

}  // namespace kelvard
