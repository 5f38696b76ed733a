/*
 * Spawns and counts the room's enemies, and turns a local shot, blast or car collision into damage
 * and rewards. Spawning works only on the master, which adds each new enemy to one shared list of
 * living ones; `MultiplayerAi::die` takes it out again. A hit starts from the struck part, finds
 * the enemy at its root and ends in `hitRoomEnemy`. That sends the buffered damage call to every
 * client, then pays this client's player by the health the enemy had before.
 */
#include "ai/room/room_enemies.h"

#include <algorithm>

#include "ai/offline/ai_configure.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemy_calls.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "match/director/mode_rules.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/net/network_session.h"
#include "platform/storage/preference_store.h"
#include "player/body/player_damage.h"

namespace kelvard {
namespace {

constexpr std::string_view kHead = "Head_jnt";
constexpr Vec3 kHiddenAt{0, -1000, 0};
constexpr float kRunOverDamage = 10000;

// Entries turn empty when their enemy is destroyed, so read the list through `aliveRoomEnemies`,
// which drops those first.
Static<std::vector<Ref<SceneObject>>> alive;

// Climbs from the struck part to the root, so a hit on anything attached below the head joint
// counts as a head hit too.
bool onHead(const SceneObject& struck) {
  for (const SceneObject* at = &struck; at; at = at->parent().get()) {
    if (at->name() == kHead) return true;
  }
  return false;
}

void showRoomHitMark() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  const Ref<SceneObject> body = director ? director->Player : Ref<SceneObject>();
  if (const Ref<PlayerDamage> health = body ? body->get<PlayerDamage>() : Ref<PlayerDamage>()) health->fadeValueC = 2;
}

void earnMoney(int amount, bool headshot) {
  const Ref<IngameInterface> screens = IngameInterface::instance;
  if (!screens) return;
  screens->headshot = headshot;
  screens->setUpgradePoints(screens->upgradePoints() + amount);
}

/// The shooter's side of a kill: the account's counters, the player's "Kills", the scoreboard on every client.
void countRoomKill(const MultiplayerAi& enemy) {
  if (const Ref<Authentication> authentication = Authentication::instance) {
    Account& account = authentication->MyAccount;
    (enemy.usesGuns ? account.KillSoldierSp : account.KillZombieSp) += 1;
    preferences().setInt(account_keys::KillZombie, account.KillZombieSp);
    preferences().setInt(account_keys::KillSoldier, account.KillSoldierSp);
  }
  PlayerProperties& own = network().playerProperties();
  // Must stay after the damage call: `creditKill` adds this kill to the stored count itself, so
  // raising it earlier would end a match one kill too soon.
  own.set(key::Kills, own.getInt(key::Kills) + 1);
  if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) {
    director->view().call(calls::PlayerKilledAi, RemoteCallTarget::AllBuffered, network().localPlayer().nickName());
  }
}

/// Sends the hit to every client, judged by the health before it; then the shooter's rewards.
void hitRoomEnemy(MultiplayerAi& enemy, int damage, bool headshot) {
  // Read before the call below, which can lower `health` on this client. With 30 health left, a
  // hit of 40 gives -10 and kills; a hit of 20 leaves 10 and earns 20 money.
  const int before = enemy.health;
  if (before < 1) return;
  const bool kills = before - damage <= 0;
  enemy.view().call(calls::ApplyDamage, RemoteCallTarget::AllBuffered, damage, network().localPlayer());
  showRoomHitMark();
  // A hit that doesn't kill pays its damage as money, and counts as no headshot even on the head.
  if (!kills) return earnMoney(damage, false);
  earnMoney(headshot ? enemy.killHeadshotMoneyReward : enemy.killMoneyReward, headshot);
  if (headshot) {
    if (const Ref<IngameInterface> screens = IngameInterface::instance) screens->SaveUpgradePoints();
  }
  if (const Ref<GameResources> resources = GameResources::instance)
    resources->GetExp(static_cast<float>(headshot ? enemy.killHeadshotXpReward : enemy.killXpReward));
  countRoomKill(enemy);
}

}  // namespace

std::vector<Ref<SceneObject>>& aliveRoomEnemies() {
  std::vector<Ref<SceneObject>>& list = alive;
  std::erase_if(list, [](const Ref<SceneObject>& enemy) { return !enemy; });
  return list;
}

// An enemy without `AiConfigure` falls in neither count; hidden ones are counted, as they join the
// list at spawning.
int countAliveRoomEnemies(bool soldiers) {
  return static_cast<int>(std::ranges::count_if(aliveRoomEnemies(), [&](const Ref<SceneObject>& enemy) {
    const Ref<AiConfigure> settings = enemy->get<AiConfigure>();
    return settings && settings->usesGuns == soldiers;
  }));
}

Ref<SceneObject> spawnRoomEnemy(std::string_view templateName, Vec3 position, Quat rotation, bool hidden) {
  if (!network().isMasterClient()) return {};
  const Template kind = Template::find(templateName);
  if (!kind) {
    logError("No enemy template {}", templateName);
    return {};
  }
  const Ref<SceneObject> enemy = network().instantiateRoomObject(kind, hidden ? kHiddenAt : position, rotation);
  if (!enemy) return {};
  if (!enemy->get<AiConfigure>()) {
    logError("{} is no enemy", templateName);
    network().destroy(enemy);
    return {};
  }
  if (hidden) enemy->setActive(false);
  aliveRoomEnemies().push_back(enemy);
  return enemy;
}

void placeRoomEnemy(const Ref<SceneObject>& enemy, Vec3 position) {
  if (!enemy) return;
  // Moved first, so that it doesn't become active while still at the hidden spot.
  enemy->setPosition(position);
  enemy->setActive(true);
}

int spawnRoomEnemies(std::string_view templateName, int count, const std::vector<Ref<SceneObject>>& points) {
  int made = 0;
  for (int i = 0; i < count && !points.empty(); ++i) {
    // Takes the points in turn: five enemies on three points use 0, 1, 2, 0, 1.
    const Ref<SceneObject>& point = points.at(static_cast<size_t>(i) % points.size());
    made += static_cast<bool>(spawnRoomEnemy(templateName, point->position(), point->rotation()));
  }
  return made;
}

Ref<MultiplayerAi> roomEnemyOf(SceneObject& part) { return part.root().get<MultiplayerAi>(); }

bool strikeRoomEnemy(SceneObject& struck, int bodyDamage, int headDamage, bool firedByPlayer) {
  const Ref<MultiplayerAi> enemy = roomEnemyOf(struck);
  if (!enemy) return false;
  if (firedByPlayer && !enemy->objectToAttack) {
    if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) {
      // Changes only this client's copy, and only while that copy has no target.
      enemy->state = MultiplayerAi::AiStates::Attack;
      enemy->objectToAttack = director->Player;
    }
  }
  const bool head = onHead(struck);
  hitRoomEnemy(*enemy, head ? headDamage : bodyDamage, head);
  return true;
}

bool blastRoomEnemy(SceneObject& part, float damage, std::vector<const SceneObject*>& struckAlready) {
  const Ref<MultiplayerAi> enemy = roomEnemyOf(part);
  if (!enemy) return false;
  // One blast can touch several parts of an enemy. The caller passes the same list for the whole
  // blast, so only the first part does damage, while later ones still report an enemy.
  if (std::ranges::find(struckAlready, &enemy->object()) != struckAlready.end()) return true;
  struckAlready.push_back(&enemy->object());
  hitRoomEnemy(*enemy, static_cast<int>(damage), false);
  return true;
}

bool runOverRoomEnemy(SceneObject& part) {
  const Ref<MultiplayerAi> enemy = roomEnemyOf(part);
  if (!enemy) return false;
  hitRoomEnemy(*enemy, static_cast<int>(kRunOverDamage), false);
  return true;
}

}  // namespace kelvard
