/*
 * Two welcome panels are filled from the account here. WelcomeBehaviour works by itself: a scene
 * load starts the ads, makes a guest where needed and calls SetUserInfo, which writes the name and
 * level and starts a sequence that adds the counters once the ranking call has finished.
 * WelcomeWindowBehaviour only acts when its SetUserInfo is called, as the guest button does. Both
 * SetUserInfo methods dereference GameResources, so it must exist before they are called.
 */
#include "core/menus/welcome_window.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "platform/ads/ads_service.h"
#include "platform/scene/scenes.h"

namespace kelvard {
namespace {

void write(const Ref<Text>& text, const std::string& value) {
  if (text) text->setPlainText(value);
}

}  // namespace

void WelcomeBehaviour::describe(Type<WelcomeBehaviour>& type) {
  type.field("Welcome", &WelcomeBehaviour::Welcome)
      .field("Username", &WelcomeBehaviour::Username)
      .field("experience", &WelcomeBehaviour::experience)
      .field("Level", &WelcomeBehaviour::Level)
      .field("Statistics", &WelcomeBehaviour::Statistics)
      .field("Rank", &WelcomeBehaviour::Rank)
      .field("spBotKills", &WelcomeBehaviour::spBotKills)
      .field("kills", &WelcomeBehaviour::kills)
      .field("deaths", &WelcomeBehaviour::deaths)
      .field("experiance", &WelcomeBehaviour::experiance)
      .field("gamesPlayed", &WelcomeBehaviour::gamesPlayed)
      .field("zombieKills", &WelcomeBehaviour::zombieKills)
      .field("soldierKills", &WelcomeBehaviour::soldierKills)
      .field("gamesLost", &WelcomeBehaviour::gamesLost)
      .field("gamesWon", &WelcomeBehaviour::gamesWon)
      .field("spLose", &WelcomeBehaviour::spLose)
      .field("spWin", &WelcomeBehaviour::spWin)
      .field("spPlayed", &WelcomeBehaviour::spPlayed)
      .field("totalDeathSp", &WelcomeBehaviour::totalDeathSp);
}

void WelcomeBehaviour::onWake() {
  instance = this;
  // Whether the panel is running is asked at the time of the load, not when the handler is
  // registered.
  scenes().onLoaded(*this, [this](const std::string&) {
    if (isRunning()) startServices();
  });
}

// Shown again after a login, the panel shows the account that is held now.
void WelcomeBehaviour::onEnable() {
  // GameResources is tested here because SetUserInfo uses it without a check.
  if (!Authentication::instance || !GameResources::instance) return;
  const Account& shown = Authentication::instance->MyAccount;
  // An empty name means that no account is held yet, so the texts are left for startServices to
  // fill.
  if (!shown.username.empty()) SetUserInfo(nickOf(shown.username), shown.experience, shown.level);
}

void WelcomeBehaviour::startServices() {
  // The ads come before the account test, so they start even when there is no Authentication.
  AdsService::instance().initialise();
  if (!Authentication::instance) return;
  // A player who logged in stays logged in: only a device with no account, or a guest, is read from the preferences.
  const Account& account = Authentication::instance->MyAccount;
  if (account.username.empty() || account.IsGuest) AccountUtility::GenerateGuest();
  // Read after the guest may have been made, so the panel gets the guest's values and not the
  // empty ones from before.
  const Account& shown = Authentication::instance->MyAccount;
  SetUserInfo(shown.username, shown.experience, shown.level);
}

void WelcomeBehaviour::SetUserInfo(std::string username, float experienceNow, int level) {
  const GameResources& resources = **GameResources::instance;
  write(Welcome, "Welcome back, " + username + "!");
  write(Username, username);
  if (experience) {
    // The bar's range grows with the level: if baseExp were 100, level 3 would fill it at 300. The
    // range is set before the value, so the value never meets the previous level's range.
    experience->maxValue = resources.baseExp * static_cast<float>(level);
    experience->setValue(experienceNow);
  }
  write(Level, fmt::format("Level: {}", level));
  write(Statistics, "");
  if (Rank) Rank->sprite = resources.GetRankSpriteByLevel(level);
  // Enabling the panel and a scene load can both come here in a short time. Stopping the earlier
  // sequence leaves one to write the counters.
  stopSequences();
  start(showStatistics());
}

TimedSequence WelcomeBehaviour::showStatistics() {
  if (!Authentication::instance) co_return;
  co_await Authentication::instance->_GetPositionInRanking();
  // Tested again because logging out destroys the Authentication object, which can happen during
  // the wait. The account is looked up only after this, so no reference is held across it.
  if (!Authentication::instance) co_return;
  const Account& shown = Authentication::instance->MyAccount;
  // Each line is paired with a pointer to its text, and write skips a text that isn't set. The
  // values are formatted after the wait, so they are those of that moment.
  const std::pair<const Ref<Text>*, std::string> lines[] = {
      {&experiance, fmt::format("Rank: {}", shown.level)},
      {&gamesLost, fmt::format("Games lost: {}", shown.gamesLost)},
      {&gamesWon, fmt::format("GameS Win: {}", shown.gamesWon)},
      {&zombieKills, fmt::format("Zombie Kills: {}", shown.KillZombieSp)},
      {&soldierKills, fmt::format("Soldier Kills: {}", shown.KillSoldierSp)},
      {&gamesPlayed, fmt::format("Games played: {}", shown.gamesPlayed)},
      {&kills, fmt::format("Kills: {}", shown.kills)},
      {&deaths, fmt::format("Deaths: {}", shown.deaths)},
      {&spPlayed, fmt::format("Games Played: {}", shown.spPlayed)},
      {&spWin, fmt::format("Level Completed: {}", shown.spWin)},
      {&spLose, fmt::format("Level Failed: {}", shown.spLose)},
      {&totalDeathSp, fmt::format("Total Death: {}", shown.TotalDeathSp)},
  };
  for (const auto& [text, line] : lines) write(*text, line);
}

void WelcomeBehaviour::afterFrame() {
  // A rank earned while the menu shows appears at once.
  if (!Authentication::instance || !GameResources::instance) return;
  // Only the level and the rank image are refreshed each frame; the name, the bar and the counters
  // wait for the next SetUserInfo.
  const int level = Authentication::instance->MyAccount.level;
  write(Level, fmt::format("Level: {}", level));
  if (Rank) Rank->sprite = GameResources::instance->GetRankSpriteByLevel(level);
}

void WelcomeWindowBehaviour::describe(Type<WelcomeWindowBehaviour>& type) {
  type.field("Welcome", &WelcomeWindowBehaviour::Welcome)
      .field("Username", &WelcomeWindowBehaviour::Username)
      .field("experience", &WelcomeWindowBehaviour::experience)
      .field("exp", &WelcomeWindowBehaviour::exp)
      .field("Level", &WelcomeWindowBehaviour::Level)
      .field("Statistics", &WelcomeWindowBehaviour::Statistics)
      .field("Rank", &WelcomeWindowBehaviour::Rank)
      .field("window", &WelcomeWindowBehaviour::window)
      .field("LogOut", &WelcomeWindowBehaviour::LogOut);
}

// Without a window of its own the component's object is shown. Welcome, experience, Level, exp and
// Rank must be set, since they are used untested; the other references may be missing.
void WelcomeWindowBehaviour::SetUserInfo(std::string username, float experienceNow, int level) {
  (window ? *window : object()).setActive(true);
  const GameResources& resources = **GameResources::instance;
  Welcome->setPlainText("Welcome back, " + username + "!");
  if (Username) Username->setPlainText(username);
  experience->maxValue = resources.baseExp * static_cast<float>(level);
  experience->setValue(experienceNow);
  Level->setText(std::to_string(level));
  // The experience is a running total already: adding the thresholds below the level would count them twice.
  exp->setText(fmt::format("Experiance: {}", experienceNow));
  if (Statistics) Statistics->setText("");
  Rank->sprite = resources.GetRankSpriteByLevel(level);
  // Guests get no log-out button. The guest action makes the guest before it calls this, so the
  // flag is already right; without Authentication the button stays as it was.
  if (LogOut && Authentication::instance) LogOut->setActive(!Authentication::instance->MyAccount.IsGuest);
}

}  // namespace kelvard
