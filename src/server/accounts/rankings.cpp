// Leaderboards, the ranking and high scores. Anybody may read them, so they name players and never their addresses.

#include <fmt/format.h>

#include <algorithm>

#include "server/accounts/account_service.h"

namespace kelvard {
namespace {

constexpr int64_t kListLength = 50;
constexpr int64_t kMaxHighScores = 100;
constexpr size_t kMaxNameBytes = 64;
/// The game's curve: level n takes n times this much experience.
constexpr double kBaseExperience = 1.5;
constexpr int kLastLevel = 50;

/// The last of a row's five fields is what the board is sorted by.
struct Board {
  std::string_view id;
  Database::Sql query;
};

constexpr Board kBoards[] = {
    {"Sp", R"(SELECT email, zombie_kills, soldier_kills, offline_deaths, zombie_kills + soldier_kills
              FROM accounts ORDER BY 5 DESC, id LIMIT ?)"},
    {"Sp1", R"(SELECT email, zombie_kills, soldier_kills, offline_deaths, zombie_kills
               FROM accounts ORDER BY 5 DESC, id LIMIT ?)"},
    {"Sp2", R"(SELECT email, zombie_kills, soldier_kills, offline_deaths, soldier_kills
               FROM accounts ORDER BY 5 DESC, id LIMIT ?)"},
    {"KDR", R"(SELECT email, kills, deaths, games_played, round(1.0 * kills / max(deaths, 1), 2)
               FROM accounts ORDER BY 5 DESC, id LIMIT ?)"},
    {"WLR", R"(SELECT email, games_won, max(games_played - games_won, 0), games_played,
                 round(1.0 * games_won / max(games_played - games_won, 1), 2)
               FROM accounts ORDER BY 5 DESC, id LIMIT ?)"},
};

/// The part before the at sign, with nothing in it that the reply uses to separate.
std::string publicName(std::string_view username, std::string_view separators) {
  std::string name(username.substr(0, std::min(username.find('@'), kMaxNameBytes)));
  std::ranges::replace_if(
      name, [&](char letter) { return separators.find(letter) != std::string_view::npos; }, '_');
  return name;
}

int levelOf(double experience) {
  int level = 1;
  for (; level < kLastLevel && experience >= kBaseExperience * level; ++level) experience -= kBaseExperience * level;
  return level;
}

/// From rows of position, experience, address, kills and deaths.
WebAnswer rankingList(const std::vector<Database::Row>& rows) {
  std::string text;
  for (const Database::Row& row : rows) {
    text += fmt::format("{};{};{};{};{}|", row.text(0), levelOf(static_cast<double>(row.number(1))),
                        publicName(row.text(2), ";|"), row.text(3), row.text(4));
  }
  return {text};
}

}  // namespace

WebAnswer AccountService::getLeaderboard(const WebCall& call) {
  const Board* board = std::ranges::find(kBoards, call.text("leaderboardID"), &Board::id);
  if (board == std::end(kBoards)) return {"Error: The leaderboard ID you specified does not exist."};
  std::string text;
  for (Database::Row& row : database_.run(board->query, {kListLength})) {
    row.columns[0] = publicName(row.text(0), "; ");
    text += fmt::format("{} ", fmt::join(row.columns, ";"));
  }
  return {text};
}

/// By online kills; of equals, the older account comes first.
WebAnswer AccountService::getPosition(const WebCall& call) {
  const auto rows = database_.run(
      R"(SELECT count(*) FROM accounts AS me, accounts AS other
         WHERE me.id = ? AND (other.kills > me.kills OR other.kills = me.kills AND other.id <= me.id))",
      {authorize(call, "username")});
  return {rows.at(0).text(0)};
}

WebAnswer AccountService::getBest(const WebCall&) {
  return rankingList(database_.run(
      R"(SELECT row_number() OVER (ORDER BY kills DESC, id), experience, email, kills, deaths
         FROM accounts ORDER BY 1 LIMIT ?)",
      {kListLength}));
}

WebAnswer AccountService::getWorst(const WebCall&) {
  return rankingList(database_.run(
      R"(SELECT row_number() OVER (ORDER BY kills DESC, id), experience, email, kills, deaths
         FROM accounts ORDER BY 1 DESC LIMIT ?)",
      {kListLength}));
}

WebAnswer AccountService::highScores(const WebCall& call) {
  if (call.text("action") == "get") return readHighScores(call);
  if (call.text("action") == "set") return submitHighScore(call);
  throw WebRefusal(400, "There is no such action.");
}

WebAnswer AccountService::readHighScores(const WebCall& call) {
  const auto rows = database_.run("SELECT username, score FROM high_scores ORDER BY score DESC, rowid LIMIT ?",
                                  {std::min(call.counter("amount"), kMaxHighScores)});
  std::string text = "success;";
  int place = 0;
  for (const Database::Row& row : rows) {
    text += fmt::format("{}-{}-{};", ++place, publicName(row.text(0), ";-"), row.text(1));
  }
  return {text};
}

/// The form carries no score: each submission is one win. A guest's name is free to use, an account's is not.
WebAnswer AccountService::submitHighScore(const WebCall& call) {
  const std::string& username = call.text("username");
  if (username.find('@') != std::string::npos) authorize(call, "username");
  limit(attemptsByAddress_, call.address, call);
  database_.run("INSERT INTO high_scores VALUES (?, 1) ON CONFLICT DO UPDATE SET score = score + 1", {username});
  return {"success"};
}

}  // namespace kelvard
