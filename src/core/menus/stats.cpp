/*
 * The account's counters are written into texts here. Stats fills a short form on its first frame,
 * and each physics step then rewrites the panel with longer labels. That step also copies the
 * offline kills from the preferences into the account, and SpProfile shows the account's copy when
 * it is enabled.
 */
#include "core/menus/stats.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

void write(const Ref<Text>& text, const std::string& value) {
  if (text) text->setPlainText(value);
}

// Authentication must exist; callers test for it first.
const Account& account() { return Authentication::instance->MyAccount; }

}  // namespace

void Stats::describe(Type<Stats>& type) {
  type.field("rankImage", &Stats::rankImage)
      .field("level", &Stats::level)
      .field("kills", &Stats::kills)
      .field("zombieKills", &Stats::zombieKills)
      .field("soldierKills", &Stats::soldierKills)
      .field("deaths", &Stats::deaths)
      .field("experiance", &Stats::experiance)
      .field("gamesWon", &Stats::gamesWon)
      .field("gamesLost", &Stats::gamesLost)
      .field("gamesPlayed", &Stats::gamesPlayed);
  type.method("UpdateExp", &Stats::UpdateExp);
}

void Stats::showRank() const {
  write(level, fmt::format("Level: {}", account().level));
  if (rankImage && GameResources::instance) {
    rankImage->sprite = GameResources::instance->GetRankSpriteByLevel(account().level);
  }
}

void Stats::UpdateExp() {
  if (!Authentication::instance) return;
  const Account& shown = account();
  showRank();
  write(kills, fmt::format("Kills: {}", shown.kills));
  write(deaths, fmt::format("Deaths: {}", shown.deaths));
  write(experiance, fmt::format("Experiance: {}", shown.experience));
  write(gamesWon, std::to_string(shown.gamesWon));
  // Derived, not stored: 10 games played and 4 won show as 6 lost, so a game that wasn't won
  // counts as lost.
  write(gamesLost, fmt::format("Games lost: {}", shown.gamesPlayed - shown.gamesWon));
}

void Stats::onPhysicsStep() {
  if (!Authentication::instance) return;
  Account& shown = Authentication::instance->MyAccount;
  showRank();
  write(kills, fmt::format("Players Kills: {}", shown.kills));
  write(deaths, fmt::format("Your Deaths: {}", shown.deaths));
  write(experiance, fmt::format("Experiance: {}", shown.experience));
  write(gamesWon, fmt::format("Games won: {}", shown.gamesWon));
  write(gamesLost, fmt::format("Games lost: {}", shown.gamesLost));
  write(gamesPlayed, fmt::format("Games Played: {}", shown.gamesPlayed));
  // The offline kills are read before their two lines are written, so the panel shows the saved
  // numbers of this step.
  shown.KillZombieSp = preferences().getInt(account_keys::KillZombie);
  shown.KillSoldierSp = preferences().getInt(account_keys::KillSoldier);
  write(zombieKills, fmt::format("Zombie AI kills: {}", shown.KillZombieSp));
  write(soldierKills, fmt::format("Soldier AI kills: {}", shown.KillSoldierSp));
}

// Written once for each time it is enabled; a counter that changes while the text is visible
// appears the next time.
void SpProfile::onEnable() {
  if (!text || !Authentication::instance) return;
  const Account& shown = account();
  text->setPlainText(fmt::format("Kills zombie: {}\nKills soldier: {}\nTotal death: {}", shown.KillZombieSp,
                                 shown.KillSoldierSp, shown.TotalDeathSp));
}

}  // namespace kelvard
