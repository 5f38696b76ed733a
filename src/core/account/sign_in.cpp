// Registering, logging in and asking for a new password.

#include <fmt/format.h>

#include <regex>

#include "core/account/authentication.h"
#include "core/account/credentials.h"
#include "core/account/service_replies.h"
#include "core/game_data/game_resources.h"
#include "core/menus/login_interface.h"
#include "core/menus/menu_button.h"
#include "core/menus/welcome_window.h"
#include "core/services/scene_names.h"
#include "match/lobby/lobby_interface.h"
#include "platform/scene/log.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "platform/web/web_request.h"

namespace kelvard {
namespace keys = account_keys;
namespace {

using Panel = LoginInterface;

// Both halves must stand together, so a reply that accepts the name but not the password does not
// pass.
constexpr std::string_view kLoginAccepted = "Username is valid;Password is valid;";

/// Another player's progress must not carry over to this account.
void resetLocalProgress() {
  PreferenceStore& store = preferences();
  store.setInt(keys::Level, 1);
  // Experience and the spending go together: agreeOnWallet adds them up, so spending left behind
  // would count as earned by the next account.
  for (std::string_view key : {keys::Experience, keys::Kills, keys::Deaths, keys::OldKills, keys::OldDeaths,
                               keys::OldGamesPlayed, keys::OldGamesWon, keys::ExperienceSpent}) {
    store.setInt(key, 0);
  }
}

// False while no name has been stored, so a guest's progress survives the first login on the
// device. With "ann" stored under both keys, "bob" counts as another player and "ann" does not.
bool anotherPlayerLogsIn(const std::string& username) {
  const PreferenceStore& store = preferences();
  const std::string last = store.getString(keys::LastLoggedInName);
  return store.getString(keys::RememberedUsername) != username && !last.empty() && last != username;
}

// A stored level of 1 is enough, so a device without any kills or experience can count as holding
// progress.
bool holdsLocalProgress() {
  const PreferenceStore& store = preferences();
  return store.getInt(keys::Level) != 0 || store.getInt(keys::Experience) != 0 || store.getInt(keys::Kills) != 0 ||
         store.getInt(keys::Deaths) != 0;
}

}  // namespace

bool Authentication::IsValidEmail(std::string_view email) {
  // Asks for exactly one "@", no white space, and a dot behind the "@" with at least one character
  // on either side. The pattern is static so that it is built only once.
  static const std::regex pattern(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)");
  return std::regex_match(email.begin(), email.end(), pattern);
}

// Each level takes another baseExp. With a base of 100, 99 is level 1, 100 is level 2 and 250 is
// level 3. The base must be above 0, otherwise an experience of 0 already climbs to the top level.
int Authentication::levelForExperience(float experience, float baseExp) {
  int level = 1;
  while (level < GameResources::kTopLevel && experience >= baseExp * static_cast<float>(level)) ++level;
  return level;
}

void Authentication::Register(std::string username, std::string password, std::string confirmPassword) {
  start(registerSequence(std::move(username), std::move(password), std::move(confirmPassword)));
}

void Authentication::Login(std::string username, std::string password) {
  start(loginSequence(std::move(username), std::move(password)));
}

void Authentication::Recover(std::string username) { start(recoverSequence(std::move(username))); }

TimedSequence Authentication::registerSequence(std::string username, std::string password, std::string confirm) {
  // The first check that fails gives the message, so an empty confirmation is named as such before
  // the two passwords are compared.
  const char* refusal = !IsValidEmail(username) ? "Invalid email.\nPlease enter a valid email."
                        : password.empty()      ? "Invalid Password."
                        : confirm.empty()       ? "Invalid Password Confirmation."
                        : password != confirm   ? "Passwords doesn't match!"
                                                : nullptr;
  if (refusal) {
    Panel::ShowStatus(refusal, Panel::kRed);
    co_return;
  }
  const WebRequest reply = WebRequest::post(
      accountUrl("Register.php"), WebForm().add("email", username).add("username", username).add("password", password));
  co_await reply;
  logInfo("Register: {}", reply.failed() ? reply.error() : reply.text());
  if (reply.failed()) co_return showError(reply);
  if (reply.text().find("Success") == std::string::npos) {
    Panel::ShowStatus("That account already exists.", Panel::kRed);
    co_return;
  }
  Panel::ShowStatus("Account created!\nLogging in automatically...", Panel::kCyan);
  co_await seconds(1);
  // Has to be set before the login starts: there it skips the wallet merge and brings up the
  // question about this device's progress.
  justRegistered = true;
  co_await loginSequence(username, password);
}

TimedSequence Authentication::loginSequence(std::string username, std::string password) {
  Panel::ShowStatus("Authenticating...", Panel::kWhite);
  if (username.empty() || password.empty()) {
    Panel::ShowStatus(username.empty() ? "Invalid Username." : "Invalid Password", Panel::kRed);
    co_return;
  }
  const WebRequest login =
      WebRequest::post(accountUrl("Login.php"), WebForm().add("email", username).add("password", password));
  co_await login;
  if (login.failed()) co_return showError(login);
  if (login.text().find(kLoginAccepted) == std::string::npos) {
    // Otherwise the next login, perhaps to an older account, would be treated as a new
    // registration.
    justRegistered = false;
    Panel::ShowStatus("Incorrect Credentials", Panel::kRed);
    co_return;
  }
  Panel::ShowStatus("Success!", Panel::kWhite);
  // Must come before the statistics are merged. A counter from the service counts only when it is
  // higher, so the former player's larger numbers would otherwise stay on this account.
  if (anotherPlayerLogsIn(username)) {
    MyAccount = Account();
    resetLocalProgress();
  }
  co_await seconds(0.2);

  if (!isSubmittingScore) Panel::ShowStatus("Gathering User Data");
  // Until the first login on this device its wallet is a guest's, which began with a gift of the base experience.
  const bool guestWallet = preferences().getString(keys::LastLoggedInName).empty();
  MyAccount.username = username;
  const WebRequest statistics = WebRequest::post(accountUrl("PostStatistics.php"), readOnlyStatistics(username));
  co_await statistics;
  if (!isServiceReply(statistics)) co_return showError(statistics);
  AccountUtility::ParseAccountData(MyAccount, statistics.text());
  PreferenceStore& store = preferences();
  store.setString(keys::Username, MyAccount.username);
  store.setString(keys::GuestName, nickOf(username));
  credentials::store(credentials::Password, password);

  const WebRequest experience = WebRequest::post(accountUrl("GetExp.php"), WebForm().add("email", username));
  co_await experience;
  // Field 0 is the word "Success", so the total is in field 1.
  const std::optional<int> serverTotal = replyInteger(experience, 1);
  if (!serverTotal) co_return showError(experience);
  const float baseExp = GameResources::instance->baseExp;
  if (justRegistered) {
    // The wallet is left alone here, since waitForKeepOrReset settles it once the player has
    // answered.
    MyAccount.level = 1;
  } else {
    const int serverSpent = integerAt(splitReply(statistics.text(), ';'), kSpentField).value_or(0);
    // With a base of 100, a first login with a guest wallet of 350, nothing spent and 0 on the
    // service gives 250 earned and level 3. Counting the gift would have given level 4.
    const float earned = agreeOnWallet(static_cast<float>(*serverTotal), serverSpent, guestWallet ? baseExp : 0);
    // The guest's rank rose on the gift too, so only what was earned ranks the account.
    MyAccount.level = std::max(guestWallet ? 1 : MyAccount.level, levelForExperience(earned, baseExp));
  }

  // With only the address in the form, the reply is used for its counters: zombie kills, soldier
  // kills and deaths in fields 1 to 3.
  const WebRequest offline = WebRequest::post(accountUrl("SetSpStats.php"), WebForm().add("email", username));
  co_await offline;
  const auto zombies = replyInteger(offline, 1), soldiers = replyInteger(offline, 2), deaths = replyInteger(offline, 3);
  // One unreadable counter ends the login before the remembered name and password are stored.
  if (!zombies || !soldiers || !deaths) co_return showError(offline);
  MyAccount.KillZombieSp = std::max(MyAccount.KillZombieSp, *zombies);
  MyAccount.KillSoldierSp = std::max(store.getInt(keys::KillSoldier), *soldiers);
  MyAccount.TotalDeathSp = std::max(store.getInt(keys::Deaths), *deaths);
  co_await seconds(0.2);

  if (justRegistered) co_await waitForKeepOrReset();
  store.setString(keys::RememberedUsername, username);
  store.setString(keys::LastLoggedInName, username);
  credentials::store(credentials::RememberedPassword, password);
  co_await finishLogin(username);
}

TimedSequence Authentication::waitForKeepOrReset() {
  PreferenceStore& store = preferences();
  if (holdsLocalProgress() && LoginInterface::instance) {
    // Reset before the question appears, so an earlier answer cannot count and closing the panel
    // without one means starting afresh.
    keepStats = false;
    LoginInterface::instance->SetScreen(3);
    Panel::ShowStatus("");
    const Ref<SceneObject> question = LoginInterface::instance->keepOrResetStatsPanel;
    // The wait ends when the panel is hidden, and also when it is gone, since a destroyed panel
    // could never be hidden and the login would hang.
    co_await until([&] { return !question || !question->activeSelf(); });
    if (keepStats) {
      // Kills and deaths keep the larger of both sides, but the experience is simply this
      // device's. The level is at least 1 even if none was stored.
      MyAccount.level = std::max(1, store.getInt(keys::Level));
      MyAccount.experience = static_cast<float>(store.getInt(keys::Experience));
      MyAccount.kills = std::max(MyAccount.kills, store.getInt(keys::Kills));
      MyAccount.deaths = std::max(MyAccount.deaths, store.getInt(keys::Deaths));
    } else {
      // A new account starts with nothing, and this device's guest progress goes with the choice.
      Account fresh;
      fresh.username = MyAccount.username;
      fresh.level = 1;
      MyAccount = std::move(fresh);
      // Has to come before PushProgress, whose sequence posts the stored spending along with the
      // new record.
      resetLocalProgress();
    }
    PushProgress();
  } else {
    MyAccount.level = 1;
    store.setInt(keys::Level, 1);
  }
  justRegistered = false;
}

// Only the first case that fits is carried out. The flags say what the player was about to do when
// the login came up, and the plain ending in the login scene applies only when none is set.
TimedSequence Authentication::finishLogin(std::string username) {
  logInfo("Logged in as {}", nickOf(username));
  LoginInterface* panel = LoginInterface::instance ? LoginInterface::instance.get().get() : nullptr;
  const bool anyEnding = isGoingSpStats || isGoingSpLeaderboard || isSubmittingScore;
  if (scenes().current() == scene_names::Login && !anyEnding) {
    if (panel) {
      panel->SetScreen(-1);
      panel->object().setActive(false);
    }
    if (UIHandler::instance && UIHandler::instance->FirstMenu) UIHandler::instance->FirstMenu->setActive(false);
    if (WelcomeWindowBehaviour::instance) {
      WelcomeWindowBehaviour::instance->SetUserInfo(nickOf(username), MyAccount.experience, MyAccount.level);
    }
  } else if (isGoingSpStats) {
    // Each flag is cleared as it is served, so the next login does not lead here again.
    isGoingSpStats = false;
    if (panel && panel->profileSingleplayerPanel) panel->profileSingleplayerPanel->setActive(true);
  } else if (isGoingSpLeaderboard) {
    isGoingSpLeaderboard = false;
    if (panel && panel->profileSingleplayerPanel) panel->profileSingleplayerPanel->setActive(false);
    // Also pushes the progress and posts the offline counters first, so neither has to be done
    // here.
    co_await leaderboardSequence("Sp");
  } else if (isSubmittingScore) {
    isSubmittingScore = false;
    co_await postOfflineCounters();
    if (panel) panel->object().setActive(false);
    if (panel && panel->profileSingleplayerPanel) panel->profileSingleplayerPanel->setActive(true);
  } else if (LobbyInterface::instance) {
    PreferenceStore& store = preferences();
    // Until the key has been set to 1 the panel stays open after a login in the lobby; the line
    // below sets it, so later ones close it.
    if (store.getInt(keys::PromptLogin) == 1 && panel) panel->object().setActive(false);
    store.setInt(keys::PromptLogin, 1);
    LobbyInterface::instance->SetScreen(MyAccount.IsGuest ? 11 : 2);
  }
}

TimedSequence Authentication::recoverSequence(std::string username) {
  const WebRequest reply = WebRequest::post(accountUrl("Recover.php"), WebForm().add("email", username));
  co_await reply;
  if (reply.failed()) co_return showError(reply);
  Panel::ShowStatus("We have sent you a recovery email please check your inbox/spam folders.", Panel::kGreen);
}

void Authentication::showError(const WebRequest& request) {
  // The login that a registration started has ended.
  justRegistered = false;
  // A request that did not fail gets here when its answer lacks something the login needs, such as
  // the number from "GetExp.php". There is no request error to show then, so a fixed sentence
  // stands in.
  const std::string fault =
      request.failed() ? request.error() : "The account service sent an answer that could not be read.";
  logInfo("Account request failed: {}", fault);
  Panel::ShowStatus("Error:\n" + fault, Panel::kRed);
}

}  // namespace kelvard
