/*
 * Calls AccountService directly with the form fields of web requests and checks the text, status
 * and session of its answers. The fixture owns the clock, the caller's address, the log and the
 * outgoing mail; the service gets the first two with each request and writes the others through
 * callbacks, so a test lets time pass by adding to now_. Most tests sign up first and hand the
 * session they get to later calls. The database lives in memory and is new for each test.
 */
#include "server/accounts/account_service.h"

#include <gmock/gmock.h>

namespace kelvard {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using Fields = std::multimap<std::string, std::string>;

constexpr const char* kAccepted = "Username is valid;Password is valid;";
constexpr const char* kAnn = "ann@example.org";

class Accounts : public testing::Test {
 protected:
  // A name without a leading slash is taken to lie under /database/allgames/. The time and address
  // are read at each call, so a change to now_ or address_ holds from the next request on.
  WebAnswer call(const std::string& script, Fields fields, const std::string& session = "", bool isPost = true) {
    const std::string path = script.starts_with('/') ? script : "/database/allgames/" + script;
    return service_.answer({isPost, path, std::move(fields), session, address_, now_});
  }
  WebAnswer logIn(const std::string& email, const std::string& password = "hunter2") {
    return call("Login.php", {{"email", email}, {"password", password}});
  }
  WebAnswer registerAs(const std::string& email) {
    return call("Register.php", {{"email", email}, {"username", email}, {"password", "hunter2"}});
  }
  /// Gives the session.
  std::string signUp(const std::string& email) {
    EXPECT_EQ(registerAs(email).text, "Success");
    return logIn(email).session;
  }
  // Deaths travel as timesDestroyed and kills as planesDestroyed. The remaining counters stay
  // zero.
  static Fields statistics(const std::string& email, int played, int won, int deaths, int kills) {
    using std::to_string;
    return {{"email", email},
            {"gamesPlayed", to_string(played)},
            {"gamesWon", to_string(won)},
            {"shotsFired", "0"},
            {"timesDestroyed", to_string(deaths)},
            {"planesDestroyed", to_string(kills)},
            {"bombsDropped", "0"},
            {"carriersDestroyed", "0"},
            {"bombsHit", "0"}};
  }
  // Asks for a new link at each call and cuts the 64 characters after "token=" (6 long) out of the
  // latest mail. It needs kAnn to be signed up: without any mail, back() on the empty list would
  // be undefined.
  std::string mailedToken() {
    call("Recover.php", {{"email", kAnn}});
    return mails_.back().body.substr(mails_.back().body.find("token=") + 6, 64);
  }

  double now_ = 1000;
  std::string address_ = "here";
  std::string log_;
  std::vector<Mail> mails_;
  Database database_{Database::kInMemory};
  // Declared last so that it is built after the database, log and mail list it uses, and destroyed
  // before them.
  AccountService service_{database_,
                          {PasswordHasher::Effort::Token, [this](Mail mail) { mails_.push_back(mail); },
                           "https://kelvard.example", [this](std::string_view line) { log_ += line; }}};
};

TEST_F(Accounts, RegistersOnceAndKeepsOnlyHashes) {
  const std::string session = signUp(kAnn);
  EXPECT_THAT(registerAs("ANN@example.org").text, Not(HasSubstr("Success")));
  EXPECT_EQ(logIn("Ann@Example.org").text, kAccepted);
  EXPECT_EQ(logIn(kAnn, "wrong").session, "");
  // A wrong password and an unknown address get the same text, so the answer does not tell whether
  // an account exists.
  EXPECT_EQ(logIn(kAnn, "wrong").text, logIn("nobody@example.org").text);
  EXPECT_NE(logIn("' OR 1=1 --").text, kAccepted);

  EXPECT_THAT(database_.run("SELECT password_hash FROM accounts").at(0).text(0), StartsWith("$argon2id$"));
  // Looking for the session itself among the digests finds nothing, which shows that it is not
  // stored as handed out.
  EXPECT_TRUE(database_.run("SELECT 1 FROM sessions WHERE digest = ?", {session}).empty());
  EXPECT_THAT(log_, Not(HasSubstr("hunter2")));
}

TEST_F(Accounts, KeepsProgressAndReadsItBack) {
  const std::string session = signUp(kAnn);
  call("PostStatistics.php", statistics(kAnn, 9, 4, 12, 30), session);
  // Posted statistics are added to those stored, so posting zeros changes nothing and reads the
  // totals back.
  EXPECT_EQ(call("PostStatistics.php", statistics(kAnn, 0, 0, 0, 0), session).text, "Success;9;4;12;0;0;30;0;0;");
  call("SetSpStats.php", {{"email", kAnn}, {"KillZombie", "5"}, {"KillSoldier", "6"}, {"TotalDeath", "7"}}, session);
  // Without any counters this script only reads. Sending some but not all of them is refused, as
  // the test of malformed forms shows.
  EXPECT_EQ(call("SetSpStats.php", {{"email", kAnn}}, session).text, "Success;5;6;7;");
  // Two posts of 10.5 read back as 10, not 21: the amounts do not add up, and the fraction is
  // dropped.
  for (int i = 0; i < 2; ++i) call("IncrementExperiencePoints.php", {{"email", kAnn}, {"experience", "10.5"}}, session);
  EXPECT_EQ(call("GetExp.php", {{"email", kAnn}}, session).text, "Success;10;");
}

TEST_F(Accounts, ARequestAboutAnAccountNeedsItsLiveSession) {
  const std::string expired = signUp(kAnn);
  // Lands exactly on the limit, which already counts as expired.
  now_ += AccountService::kSessionSeconds;
  EXPECT_EQ(call("GetExp.php", {{"email", kAnn}}, expired).status, 401);

  // Holds the fields of all the scripts below together, so that a refusal comes from the session
  // and not from a missing field.
  Fields fields = statistics(kAnn, 1, 1, 1, 1);
  fields.insert({{"experience", "1"}, {"username", kAnn}, {"action", "set"}});
  // Tries no session at all, then a live one that belongs to another account.
  for (const std::string& session : {std::string(), signUp("eve@example.org")}) {
    for (const char* script : {"PostStatistics.php", "GetExp.php", "SetSpStats.php", "IncrementExperiencePoints.php",
                               "/ranking/getposition.php", "/highscores/core.php"}) {
      EXPECT_EQ(call(script, fields, session).status, 401) << script;
    }
  }
}

TEST_F(Accounts, ListsAreSortedAndGiveNoAddressAway) {
  // The name contains the separators of the lists. Each list replaces its own with an underscore:
  // the leaderboard changes the semicolon, the ranking also the bar, and the high scores the
  // semicolon and the hyphen.
  const std::string odd = "b;o|b-x@example.org";
  const std::string ann = signUp(kAnn), bob = signUp(odd);
  call("SetSpStats.php", {{"email", kAnn}, {"KillZombie", "5"}, {"KillSoldier", "1"}, {"TotalDeath", "2"}}, ann);
  call("SetSpStats.php", {{"email", odd}, {"KillZombie", "3"}, {"KillSoldier", "4"}, {"TotalDeath", "0"}}, bob);
  call("PostStatistics.php", statistics(odd, 3, 1, 2, 9), bob);
  call("IncrementExperiencePoints.php", {{"email", odd}, {"experience", "10"}}, bob);
  const auto board = [&](const char* id) { return call("GetLeaderboard.php", {{"leaderboardID", id}}).text; };

  // Sorted by the last figure, the sum of both kinds of kill: 3 + 4 = 7 comes before 5 + 1 = 6.
  EXPECT_EQ(board("Sp"), "b_o|b-x;3;4;0;7 ann;5;1;2;6 ");
  EXPECT_THAT(board("Sp1"), StartsWith("ann;"));
  for (const char* id : {"Sp2", "KDR", "WLR"}) EXPECT_THAT(board(id), StartsWith("b_o|b-x;")) << id;
  EXPECT_EQ(board("X"), "Error: The leaderboard ID you specified does not exist.");
  EXPECT_EQ(call("/ranking/getbest.php", {}, "", false).text, "1;4;b_o_b-x;9;2|2;1;ann;0;0|");
  // The order is reversed but each entry keeps its rank, so the list starts with 2.
  EXPECT_EQ(call("/ranking/getworst.php", {}, "", false).text, "2;1;ann;0;0|1;4;b_o_b-x;9;2|");
  EXPECT_EQ(call("/ranking/getposition.php", {{"username", kAnn}}, ann).text, "2");

  // A name that is no account's address can be entered without a session.
  call("/highscores/core.php", {{"action", "set"}, {"username", "Player 7"}});
  // Each "set" adds one to the name's score, so two of them give the 2 expected below.
  for (int i = 0; i < 2; ++i) call("/highscores/core.php", {{"action", "set"}, {"username", odd}}, bob);
  EXPECT_EQ(call("/highscores/kelvard/core.php", {{"action", "get"}, {"amount", "5"}}).text,
            "success;1-b_o|b_x-2;2-Player 7-1;");
}

TEST_F(Accounts, GuessingIsSlowedPerAccountAndPerAddress) {
  signUp(kAnn);
  // The address changes with every guess, so only the limit per account can be reached. The ninth
  // attempt is refused although its password is right and the email is spelled in other capitals.
  for (int i = 0; i < 8; ++i, address_ += "+") logIn(kAnn, "guess");
  EXPECT_EQ(logIn("ANN@example.org").status, 429);
  now_ += 60;
  EXPECT_EQ(logIn(kAnn).text, kAccepted);

  // Now each attempt names another account from one address, which leaves only the limit per
  // address to stop the next one.
  for (int i = 0; i < 30; ++i) logIn(std::to_string(i) + "@example.org");
  EXPECT_EQ(logIn("another@example.org").status, 429);
}

TEST_F(Accounts, ARecoveryLinkSetsAPasswordOnceAndExpires) {
  const std::string oldSession = signUp(kAnn);
  EXPECT_EQ(call("Recover.php", {{"email", "nobody@example.org"}}).text, call("Recover.php", {{"email", kAnn}}).text);
  // Both requests got the same answer, but only the one for an existing account sent mail.
  ASSERT_EQ(mails_.size(), 1u);
  EXPECT_THAT(mails_[0].body, HasSubstr("https://kelvard.example/database/allgames/ResetPassword.php?token="));

  const std::string token = mailedToken();
  // Opening the link shows the form without using up the token; the post after it spends it, and a
  // second post gets 410.
  EXPECT_THAT(call("ResetPassword.php", {{"token", token}}, "", false).text, HasSubstr("<form"));
  EXPECT_EQ(call("ResetPassword.php", {{"token", token}, {"password", "new"}}).status, 200);
  EXPECT_EQ(call("ResetPassword.php", {{"token", token}, {"password", "again"}}).status, 410);
  EXPECT_NE(logIn(kAnn).text, kAccepted);
  EXPECT_EQ(logIn(kAnn, "new").text, kAccepted);
  // Setting a new password also ends the sessions opened before it.
  EXPECT_EQ(call("GetExp.php", {{"email", kAnn}}, oldSession).status, 401);

  const std::string late = mailedToken();
  now_ += AccountService::kResetLinkSeconds;
  EXPECT_EQ(call("ResetPassword.php", {{"token", late}, {"password", "late"}}).status, 410);
}

TEST_F(Accounts, MalformedFormsAreRefused) {
  const std::string session = signUp(kAnn);
  // The session passed with these forms is live, so the 400 comes from the fields: missing,
  // repeated, too long, negative, not finite, too large, or a number with letters after it. The
  // address with a line break would otherwise start a new header in the mail.
  const std::vector<std::pair<const char*, Fields>> forms = {
      {"Login.php", {}},
      {"Login.php", {{"email", kAnn}, {"password", std::string(300, 'x')}}},
      {"GetExp.php", {{"email", kAnn}, {"email", "eve@example.org"}}},
      {"Register.php", {{"email", "a@b"}, {"username", "a@b"}, {"password", "x"}}},
      {"Recover.php", {{"email", "a@b.c\r\nBcc:x"}}},
      {"PostStatistics.php", statistics(kAnn, -1, 0, 0, 0)},
      {"SetSpStats.php", {{"email", kAnn}, {"KillZombie", "1"}}},
      {"IncrementExperiencePoints.php", {{"email", kAnn}, {"experience", "nan"}}},
      {"IncrementExperiencePoints.php", {{"email", kAnn}, {"experience", "1e30"}}},
      {"/highscores/core.php", {{"action", "get"}, {"amount", "3x"}}},
      {"/highscores/core.php", {{"action", "drop"}}},
  };
  for (const auto& [script, fields] : forms) EXPECT_EQ(call(script, fields, session).status, 400) << script;
  // An unknown script gives 404, and a known one called with the wrong method 405, before its
  // missing fields matter.
  EXPECT_EQ(call("Other.php", {}).status, 404);
  EXPECT_EQ(call("Login.php", {}, "", false).status, 405);
}

}  // namespace
}  // namespace kelvard
