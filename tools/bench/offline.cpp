#include <algorithm>

#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "app/component_types.h"
#include "bench.h"
#include "match/connect/connect_menu.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/application.h"
#include "platform/scene/scenes.h"
#include "platform/storage/temporary_folder.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

// An offline match at its busiest: 25 zombies hunting a player who keeps firing, in the town, with no drawing.

namespace kelvard {
namespace {

constexpr int kZombies = 25;
constexpr int kMeasuredFrames = 1200;  // 20 s of play
constexpr double kFrame = 1.0 / 60;

void send(InputEvent event) { input().post(std::move(event)); }

void runFrames(int count) {
  for (int frame = 0; frame < count; ++frame) application().runFrame(kFrame);
}

/// The player never falls and never runs dry, so the chase and the shooting go on for the whole measure.
void keepPlayerFighting() {
  // The pistol fires a shot a press.
  send(KeyEvent{Key::Mouse0, frameCount() % 8 < 4});
  for (const Ref<SinglePlayerDamage>& health : findAll<SinglePlayerDamage>()) health->hp = 100000;
  const Ref<WeaponManager> weapons = WeaponManager::i;
  if (weapons && weapons->SelectedWeapon && weapons->SelectedWeapon->machineGun.bulletsLeft == 0)
    weapons->SelectedWeapon->machineGun.bulletsLeft = weapons->SelectedWeapon->machineGun.bulletsPerClip;
}

void startMatch() {
  scenes().load("LOGIN");
  runFrames(3);
  ConnectMenu& settings = *ConnectMenu::instance.get();
  // In the time mode every enemy hunts the player from wherever it is.
  settings.gameMode = "SpTime";
  settings.MatchTime = 1000;
  settings.enemyType = "Zombies";
  settings.maxZ = kZombies;
  scenes().load("SpEmpire");
  runFrames(2);
  const Ref<AiSpawner> spawner = AiSpawner::Instance();
  spawner->secondsInBetweenAiSpawn = 0;
  for (int frame = 0; frame < 600 && static_cast<int>(spawner->aiAlive.size()) < kZombies; ++frame) runFrames(1);
  // They come in from a ring round the player, most of them from ahead, where the shots go.
  const Ref<SceneObject> player = SinglePlayerGameManager::Instance->Player;
  for (size_t i = 0; i < spawner->aiAlive.size(); ++i) {
    const float angle = glm::radians(-60.0f + 120.0f * static_cast<float>(i) / kZombies);
    const Vec3 around = player->position() + player->rotation() * Vec3(std::sin(angle), 0, std::cos(angle)) * 20.0f;
    if (const auto spot = navigation().nearestPoint(around, 10)) spawner->aiAlive[i]->setPosition(*spot);
  }
  for (int frame = 0; frame < 60; ++frame) {
    keepPlayerFighting();
    runFrames(1);
  }
}

void measureOffline() {
  const TemporaryFolder folder;
  Application game(shippedContent(), {.dataFolder = folder.path(), .log = [](Severity, std::string_view) {}});
  const Application::Scope scope(game);
  startMatch();
  FrameTimes frames(kMeasuredFrames);
  for (int frame = 0; frame < kMeasuredFrames; ++frame) {
    keepPlayerFighting();
    frames.time([] { runFrames(1); });
  }
  frames.print();
  printFigure("zombies_alive", static_cast<double>(AiSpawner::Instance()->aiAlive.size()));
  printFigure("zombies_killed", AiSpawner::Instance()->kills);
  double away = 0;
  for (const auto& zombie : AiSpawner::Instance()->aiAlive)
    away += distance(zombie->position(), SinglePlayerGameManager::Instance->Player->position());
  printFigure("zombie_distance_m", away / std::max<size_t>(AiSpawner::Instance()->aiAlive.size(), 1));
}

const Benchmark kOffline("offline", measureOffline);

}  // namespace
}  // namespace kelvard
