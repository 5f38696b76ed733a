#include "ai/offline/ai_configure.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "core/services/feedback.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/net/network_view.h"
#include "platform/physics/physics.h"
#include "platform/scene/objects.h"

// The master keeps the room's enemies up to the limits that the room was made with. A spawn makes its enemy at once,
// hidden, so that it counts, and shows it at its point a while later.

namespace kelvard {
namespace {

constexpr float kPointClearance = 3;  // metres round a point within which another enemy keeps a new one waiting
constexpr float kPointRetry = 0.25f;  // seconds before a waiting enemy looks at another point

bool isDuel(std::string_view mode) { return mode == modes::YouVsZombie || mode == modes::YouVsSoldier; }

bool enemyStandsAt(Vec3 point) {
  // Most points stand clear of every enemy, which their positions tell at once; the colliders round a point, the
  // ground's triangles among them, are searched only when one is near.
  constexpr float kFigureReach = 3;  // metres from an enemy's position to the farthest of its colliders, and more
  bool anyNear = false;
  searchComponents<AiConfigure>([&](AiConfigure& enemy) {
    return anyNear = distance(enemy.object().position(), point + kUp) < kPointClearance + kFigureReach;
  });
  if (!anyNear) return false;
  const auto near = physics().overlapSphere(point + kUp, kPointClearance, {.triggers = false});
  return std::ranges::any_of(
      near, [](const Ref<Collider>& collider) { return collider && collider->object().root().get<AiConfigure>(); });
}

}  // namespace

void RoomMultiplayerMenu::announceEnemies() {
  if (!isDuel(gameMode)) return;
  const bool zombies = gameMode == modes::YouVsZombie;
  Feedback::ShowPopup(
      fmt::format("{} are coming. Together, drop {} of them.", zombies ? "Zombies" : "Soldiers", maxKills()), 4);
}

void RoomMultiplayerMenu::enemySpawnStep() {
  if (!network().isMasterClient() || delayAction || gameOver) return;
  const RoomProperties& room = network().roomProperties();
  const int players = static_cast<int>(network().players().size());
  const int zombies = room.getInt(room_keys::Zombies), soldiers = room.getInt(room_keys::Soldiers);
  const int zombiesAlive = countAliveRoomEnemies(false), soldiersAlive = countAliveRoomEnemies(true);
  const int alive = zombiesAlive + soldiersAlive;
  const auto startHeld = [&](bool soldier, int limit) {
    isSpawing = true;
    start(soldier ? SpawnH(limit) : SpawnZ(limit));
  };
  if (isDuel(gameMode)) {
    const bool soldier = gameMode == modes::YouVsSoldier;
    const int limit = std::min(limitAiInYouVsBots, players * (soldier ? soldiers : zombies));
    if (alive < limit && !isSpawing) startHeld(soldier, limit);
  } else if (gameMode == modes::Zombies) {
    const bool warmedUp = static_cast<float>(network().time()) - referenceTime > soldierZmBegin * 60;
    if (warmedUp && alive < zombies && !isSpawing) startHeld(false, zombies);
  } else if (gameMode == modes::ClearArea) {
    zoneSpawnStep();
  } else if (gameMode == modes::TDM || gameMode == modes::DM || gameMode == modes::FindObject) {
    const bool moreSoldiers = soldiersAlive < soldiers, moreZombies = zombiesAlive < zombies;
    if (isSpawing || (!moreSoldiers && !moreZombies)) return;
    if (moreSoldiers && moreZombies) return startHeld(dice().range(0, 2) == 0, soldiers + zombies);
    // One kind alone does not hold the next back: one a step until the limit is reached.
    start(moreSoldiers ? SpawnH(soldiers) : SpawnZ(zombies));
  }
}

TimedSequence RoomMultiplayerMenu::SpawnZ(int) { return spawnEnemy(false); }

TimedSequence RoomMultiplayerMenu::SpawnH(int) { return spawnEnemy(true); }

// Every way out clears `isSpawing`, or a spawn that stopped early would hold back all later ones.
TimedSequence RoomMultiplayerMenu::spawnEnemy(bool soldier) {
  if (!network().isMasterClient() || gameOver) {
    isSpawing = false;
    co_return;
  }
  if (isDuel(network().roomProperties().getString(key::GameMode))) aiSpawnPoints = team_2.spawnPoints;
  aiPool = soldier ? humansAiPool : zombieAiPool;
  std::erase_if(aiSpawnPoints, [](const Ref<SceneObject>& point) { return !point; });
  if (aiPool.empty() || aiSpawnPoints.empty()) {
    logError("{} has no {} or no points for them", gameMode, soldier ? "soldiers" : "zombies");
    isSpawing = false;
    co_return;
  }
  const Template& kind = aiPool.at(dice().range(0, static_cast<int>(aiPool.size())));
  const Ref<SceneObject> enemy = spawnRoomEnemy(kind.path(), {}, {}, true);
  Ref<SceneObject> point;
  while (enemy && !(point = freeEnemyPoint())) co_await seconds(kPointRetry);
  if (!enemy) {
    isSpawing = false;
    co_return;
  }
  // The point is this enemy's from now on, so the next spawn of a mixed room need not wait for this one to come in.
  claimedEnemyPoints_.push_back(point);
  if (!isDuel(gameMode) && gameMode != modes::Zombies) isSpawing = false;
  co_await nextFrame();
  co_await seconds(timeBetweenAiSpawns);
  std::erase(claimedEnemyPoints_, point);
  if (enemy) {
    placeRoomEnemy(enemy, point->position());
    if (const Ref<NetworkView> enemyView = enemy->get<NetworkView>())
      view().call(calls::AiSpawned, RemoteCallTarget::AllBuffered, enemyView->viewId);
  }
  isSpawing = false;
}

Ref<SceneObject> RoomMultiplayerMenu::freeEnemyPoint() const {
  // The last point of the list is left out when there are several.
  const size_t drawn = aiSpawnPoints.size() > 1 ? aiSpawnPoints.size() - 1 : aiSpawnPoints.size();
  std::vector<Ref<SceneObject>> unclaimed;
  for (size_t i = 0; i < drawn; ++i) {
    const Ref<SceneObject>& point = aiSpawnPoints[i];
    if (point && std::ranges::find(claimedEnemyPoints_, point) == claimedEnemyPoints_.end()) unclaimed.push_back(point);
  }
  if (unclaimed.empty()) return {};
  // One point is looked at a frame; one where an enemy still stands gives way to another draw on the next.
  const Ref<SceneObject>& point = unclaimed.at(dice().range(0, static_cast<int>(unclaimed.size())));
  return enemyStandsAt(point->position()) ? Ref<SceneObject>() : point;
}

// The killer's own "Kills" brings its row up to date on every client (see the feed); the call stays for the peers
// that send it.
void RoomMultiplayerMenu::PlayerKilledAi(std::string) {}

}  // namespace kelvard
