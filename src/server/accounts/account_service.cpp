/*
 * Turns a web call into an answer: the path picks a script from a table, the method is checked,
 * and the matching member function runs. Handlers signal a refusal by throwing, and a single place
 * turns that, or any other standard exception, into a reply. Two helpers serve the handlers: one
 * turns a session into an account id, the other spends from a rate limiter.
 */
#include "server/accounts/account_service.h"

#include <fmt/format.h>

#include <algorithm>

namespace kelvard {
namespace {

enum class Verb { Post, Get, Either };

struct Script {
  std::string_view path;
  Verb verb;
  WebAnswer (AccountService::*run)(const WebCall&);
};

/// Scores are read below a game's identifier and submitted without one. There is one game here, so it is ignored.
std::string_view withoutGameId(std::string_view path) {
  // "/highscores/7/core.php" becomes "/highscores/core.php", the one spelling in the table. Other
  // paths pass through unchanged.
  return path.starts_with("/highscores/") && path.ends_with("/core.php") ? "/highscores/core.php" : path;
}

}  // namespace

// The hasher reads `options_`, not the parameter, which has been moved from by then. This relies
// on `options_` being declared before `hasher_`.
AccountService::AccountService(Database& database, Options options)
    : database_(database), options_(std::move(options)), hasher_(options_.hashing) {}

WebAnswer AccountService::answer(const WebCall& call) {
  try {
    return route(call);
  } catch (const WebRefusal& refusal) {
    return {refusal.what(), refusal.status};
  } catch (const std::exception& failure) {
    // The failure's own text goes to the operator's log, while the client gets a fixed sentence
    // that reveals nothing of the cause.
    options_.log(fmt::format("{:?} failed: {}", call.path, failure.what()));
    return {"The account service has a fault. Please try again later.", 500};
  }
}

WebAnswer AccountService::route(const WebCall& call) {
  static constexpr Script kScripts[] = {
      {"/database/allgames/Register.php", Verb::Post, &AccountService::registerAccount},
      {"/database/allgames/Login.php", Verb::Post, &AccountService::logIn},
      {"/database/allgames/Recover.php", Verb::Post, &AccountService::recover},
      {"/database/allgames/ResetPassword.php", Verb::Either, &AccountService::resetPassword},
      {"/database/allgames/PostStatistics.php", Verb::Post, &AccountService::postStatistics},
      {"/database/allgames/GetExp.php", Verb::Post, &AccountService::getExperience},
      {"/database/allgames/SetSpStats.php", Verb::Post, &AccountService::setOfflineStatistics},
      {"/database/allgames/IncrementExperiencePoints.php", Verb::Post, &AccountService::setExperience},
      {"/database/allgames/GetLeaderboard.php", Verb::Post, &AccountService::getLeaderboard},
      {"/ranking/getposition.php", Verb::Post, &AccountService::getPosition},
      {"/ranking/getbest.php", Verb::Get, &AccountService::getBest},
      {"/ranking/getworst.php", Verb::Get, &AccountService::getWorst},
      {"/highscores/core.php", Verb::Post, &AccountService::highScores},
  };
  const Script* script = std::ranges::find(kScripts, withoutGameId(call.path), &Script::path);
  if (script == std::end(kScripts)) throw WebRefusal(404, "There is no such page.");
  // Compares with the opposite method, so that `Either` matches neither side and passes for both.
  if (script->verb == (call.isPost ? Verb::Get : Verb::Post)) throw WebRefusal(405, "This is the wrong method.");
  return (this->*script->run)(call);
}

// Name and session must belong to the same account, so a valid session does not open somebody
// else's. An unknown name, a wrong session and an expired one all get the same refusal.
int64_t AccountService::authorize(const WebCall& call, const std::string& field) {
  const auto rows = database_.run(
      "SELECT id FROM accounts JOIN sessions ON account = id WHERE email = ? AND digest = ? AND expires > ?",
      {call.text(field), digestOf(call.session), call.wholeSeconds()});
  if (rows.empty()) throw WebRefusal(401, "Please log in first.");
  return rows[0].number(0);
}

// Asking counts as an attempt, so call this once per request and limiter, before the work it is to
// hold back.
void AccountService::limit(RateLimiter& limiter, const std::string& key, const WebCall& call) const {
  if (!limiter.allows(key, call.now)) throw WebRefusal(429, "Too many attempts. Please wait a minute.");
}

}  // namespace kelvard
