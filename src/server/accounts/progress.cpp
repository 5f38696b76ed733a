// An account's counters. The game posts totals, not gains. They only ever rise, so that a device with an older
// record, or a request that was overtaken, takes nothing away; that also makes a post of zeros a plain read.

#include <fmt/format.h>

#include "server/accounts/account_service.h"

namespace kelvard {
namespace {

WebAnswer inFields(const std::vector<Database::Row>& rows) {
  return {fmt::format("Success;{};", fmt::join(rows.at(0).columns, ";"))};
}

}  // namespace

/// The form's names are older than the game: planes destroyed are kills, and carriers destroyed are games lost.
WebAnswer AccountService::postStatistics(const WebCall& call) {
  return inFields(database_.run(
      R"(UPDATE accounts SET games_played = max(games_played, ?), games_won = max(games_won, ?),
           deaths = max(deaths, ?), shots_fired = max(shots_fired, ?), bombs_dropped = max(bombs_dropped, ?),
           kills = max(kills, ?), games_lost = max(games_lost, ?), bombs_hit = max(bombs_hit, ?)
         WHERE id = ?
         RETURNING games_played, games_won, deaths, shots_fired, bombs_dropped, kills, games_lost, bombs_hit)",
      {call.counter("gamesPlayed"), call.counter("gamesWon"), call.counter("timesDestroyed"),
       call.counter("shotsFired"), call.counter("bombsDropped"), call.counter("planesDestroyed"),
       call.counter("carriersDestroyed"), call.counter("bombsHit"), authorize(call, "email")}));
}

WebAnswer AccountService::setOfflineStatistics(const WebCall& call) {
  const bool writes = call.has("KillZombie") || call.has("KillSoldier") || call.has("TotalDeath");
  const auto posted = [&](const std::string& name) { return writes ? call.counter(name) : 0; };
  return inFields(database_.run(
      R"(UPDATE accounts SET zombie_kills = max(zombie_kills, ?), soldier_kills = max(soldier_kills, ?),
           offline_deaths = max(offline_deaths, ?)
         WHERE id = ? RETURNING zombie_kills, soldier_kills, offline_deaths)",
      {posted("KillZombie"), posted("KillSoldier"), posted("TotalDeath"), authorize(call, "email")}));
}

WebAnswer AccountService::getExperience(const WebCall& call) {
  return inFields(database_.run("SELECT experience FROM accounts WHERE id = ?", {authorize(call, "email")}));
}

/// Despite the script's name, this is a total too. It may fall, as experience is also spent.
WebAnswer AccountService::setExperience(const WebCall& call) {
  return inFields(database_.run("UPDATE accounts SET experience = ? WHERE id = ? RETURNING experience",
                                {call.amount("experience"), authorize(call, "email")}));
}

}  // namespace kelvard
