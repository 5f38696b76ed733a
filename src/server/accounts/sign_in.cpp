// Registering, logging in, and getting a new password.

#include <fmt/format.h>

#include <algorithm>

#include "server/accounts/account_service.h"

namespace kelvard {
namespace {

constexpr std::string_view kPage = R"(<!doctype html>
<html lang="en"><meta charset="utf-8"><meta name="viewport" content="width=device-width, initial-scale=1">
<title>Kelvard: new password</title>
<body style="font: 18px sans-serif; max-width: 26em; margin: 4em auto; padding: 0 1em"><h1>Kelvard</h1>{}</body></html>
)";

constexpr std::string_view kPasswordForm = R"(<form method="post" action="ResetPassword.php">
<input type="hidden" name="token" value="{}">
<p><label>New password <input type="password" name="password" autocomplete="new-password" required></label></p>
<p><button>Set password</button></p></form>)";

constexpr std::string_view kRecoveryMail =
    "Somebody asked for a new password for your Kelvard account. To set one, open this link within an hour:\n\n"
    "{}/database/allgames/ResetPassword.php?token={}\n\n"
    "If that was not you, there is nothing to do: your password stays as it is.\n";

WebAnswer page(std::string_view body, int status = 200) { return {fmt::format(kPage, body), status, true}; }

WebAnswer deadLinkPage() { return page("<p>This link has expired or has been used. Ask for a new one.</p>", 410); }

/// As the database compares addresses.
std::string folded(std::string email) {
  for (char& letter : email) letter = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
  return email;
}

}  // namespace

WebAnswer AccountService::registerAccount(const WebCall& call) {
  const std::string& email = call.email("email");
  const std::string& password = call.text("password");
  call.text("username");
  limit(attemptsByAddress_, call.address, call);
  const auto created =
      database_.run("INSERT INTO accounts (email, password_hash) VALUES (?, ?) ON CONFLICT DO NOTHING RETURNING id",
                    {email, hasher_.hash(password)});
  if (created.empty()) return {"Error: That account already exists."};
  options_.log(fmt::format("Account {} registered from {}", created[0].number(0), call.address));
  return {"Success"};
}

WebAnswer AccountService::logIn(const WebCall& call) {
  const std::string email = folded(call.text("email"));
  const std::string& password = call.text("password");
  limit(attemptsByAddress_, call.address, call);
  limit(loginsByAccount_, email, call);

  const auto found = database_.run("SELECT id, password_hash FROM accounts WHERE email = ?", {email});
  if (found.empty()) hasher_.hash(password);  // so that the time taken does not tell whether the account exists
  if (found.empty() || !hasher_.matches(found[0].text(1), password)) {
    options_.log(fmt::format("Failed login from {}", call.address));
    return {"Error: Incorrect credentials."};
  }
  loginsByAccount_.forgive(email);

  const std::string session = newToken();
  database_.run("DELETE FROM sessions WHERE expires <= ?", {call.wholeSeconds()});
  // Only if the password is still the one that was checked: a reset in the meantime must end this session too.
  database_.run("INSERT INTO sessions SELECT ?, id, ? FROM accounts WHERE id = ? AND password_hash = ?",
                {digestOf(session), call.wholeSeconds() + kSessionSeconds, found[0].number(0), found[0].text(1)});
  return {.text = "Username is valid;Password is valid;", .session = session};
}

WebAnswer AccountService::recover(const WebCall& call) {
  const std::string email = folded(call.email("email"));
  if (!options_.sendMail) throw WebRefusal(503, "This server cannot send mail.");
  limit(attemptsByAddress_, call.address, call);
  limit(mailsByAccount_, email, call);

  const std::string token = newToken();
  const auto found = database_.run("SELECT id, email FROM accounts WHERE email = ?", {email});
  // An unknown address writes a link for account 0, which there never is, so that the answer takes as long.
  database_.run("INSERT OR REPLACE INTO resets VALUES (?, ?, ?)",
                {found.empty() ? 0 : found[0].number(0), digestOf(token), call.wholeSeconds() + kResetLinkSeconds});
  if (!found.empty()) {
    options_.sendMail(
        {found[0].text(1), "Your Kelvard password", fmt::format(kRecoveryMail, options_.publicUrl, token)});
  }
  return {"If that account exists, a mail is on its way."};
}

/// Opening the link changes nothing, since mail programs open links by themselves.
WebAnswer AccountService::resetPassword(const WebCall& call) {
  const std::string& token = call.text("token");
  const std::string digest = digestOf(token);
  if (database_.run("SELECT 1 FROM resets WHERE digest = ? AND expires > ?", {digest, call.wholeSeconds()}).empty()) {
    return deadLinkPage();
  }
  // It matched a digest, so it is a token of ours and safe to put in a page.
  if (!call.isPost) return page(fmt::format(kPasswordForm, token));

  const auto changed = database_.run(
      "UPDATE accounts SET password_hash = ? WHERE id = (SELECT account FROM resets WHERE digest = ?) RETURNING id, "
      "email",
      {hasher_.hash(call.text("password")), digest});
  if (changed.empty()) return deadLinkPage();
  loginsByAccount_.forgive(folded(changed[0].text(1)));
  options_.log(fmt::format("Account {} has a new password, from {}", changed[0].number(0), call.address));
  return page("<p>Your password is set. You can log in now.</p>");
}

}  // namespace kelvard
