/*
 * Turns the player's bullets and blasts into damage, money and experience, and passes enemy shots
 * on to the player's health. A struck part leads through its root to the AI that holds the health;
 * without that AI or the game manager, the two functions that strike enemies do nothing and return
 * false. Survivors go through showWound, while a kill pays its reward and takes the enemy's root
 * off the spawner's aiAlive list.
 */
#include "ai/offline/enemy_hits.h"

#include <algorithm>

#include "ai/offline/ai.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "core/game_data/game_resources.h"
#include "match/gates/hud_widgets.h"
#include "player/hud/ammo_display.h"

namespace kelvard {
namespace {

constexpr std::string_view kHead = "Head_jnt";

// Climbs from the struck part through its parents, so a hit on something hung below the head joint
// counts as a head hit too.
bool onHead(const SceneObject& struck) {
  for (const SceneObject* at = &struck; at; at = at->parent().get()) {
    if (at->name() == kHead) return true;
  }
  return false;
}

void showHitMark() {
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (!display) return;
  // The health's onGui caps opacity at 1, so a value of 2 keeps the mark solid for a moment before
  // it fades.
  if (const Ref<SinglePlayerDamage> health = display->object().root().get<SinglePlayerDamage>()) health->fadeValueC = 2;
}

/// A wound that the enemy lived through: a boss pays for it, and the damage rises from where it struck.
void showWound(AI& enemy, SceneObject& struck, int damage, SinglePlayerGameManager& driver) {
  // Any other enemy's wound shows only the damage done, so that no money is shown rising that the wallet never gets.
  if (enemy.isBoss) {
    showFloatingMoney(struck, damage, driver.floatingDamageTextPrefab, driver.canvas);
    driver.setUpgradePoints(driver.upgradePoints() + damage);
  } else {
    showFloatingText(struck, std::to_string(damage), driver.floatingDamageTextPrefab, driver.canvas);
  }
}

void forgetFallen(SceneObject& enemy) {
  if (const Ref<AiSpawner> spawner = AiSpawner::Instance()) std::erase(spawner->aiAlive, Ref<SceneObject>(enemy));
}

}  // namespace

bool strikeOfflineEnemy(SceneObject& struck, int bodyDamage, int headDamage) {
  const Ref<AI> enemy = struck.root().get<AI>();
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!enemy || !driver) return false;
  // A body already at zero still counts as an enemy's part, hence true, but it pays no second
  // reward.
  if (enemy->health <= 0) return true;
  const bool head = onHead(struck);
  const int damage = head ? headDamage : bodyDamage;
  showHitMark();
  enemy->ApplyDamage(damage);
  if (enemy->health > 0) {
    enemy->React();
    showWound(*enemy, struck, damage, *driver);
    return true;
  }
  // Set before the money, because setUpgradePoints reads and clears this flag while it builds the
  // gain text.
  driver->headshot = head;
  driver->setUpgradePoints(driver->upgradePoints() + (head ? enemy->HeadshotReward : enemy->KillReward));
  if (const Ref<GameResources> resources = GameResources::instance)
    resources->GetExp(static_cast<float>(head ? enemy->killHeadshotXpReward : enemy->killXpReward));
  forgetFallen(struck.root());
  return true;
}

bool blastOfflineEnemy(SceneObject& part, float damage, std::vector<const SceneObject*>& struckAlready) {
  const Ref<AI> enemy = part.root().get<AI>();
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!enemy || !driver) return false;
  if (std::ranges::find(struckAlready, &enemy->object()) != struckAlready.end()) return true;
  // Noted before the health test, so further parts of the same enemy in this blast cost it nothing
  // more.
  struckAlready.push_back(&enemy->object());
  if (enemy->health < 1) return true;
  // The cast drops the fraction: 49.9 becomes 49.
  const int share = static_cast<int>(damage);
  enemy->ApplyDamage(share);
  if (enemy->health > 0) {
    showWound(*enemy, part, share, *driver);
    return true;
  }
  driver->setUpgradePoints(driver->upgradePoints() + enemy->KillReward);
  forgetFallen(part.root());
  return true;
}

void woundOfflinePlayer(SceneObject& body, int damage) {
  if (!SinglePlayerGameManager::Instance) return;
  if (const Ref<SinglePlayerDamage> health = body.root().get<SinglePlayerDamage>()) health->DoDamage(damage);
}

}  // namespace kelvard
