#include "core/menus/welcome_window.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"

namespace kelvard {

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
  if (LogOut && Authentication::instance) LogOut->setActive(!Authentication::instance->MyAccount.IsGuest);
}

}  // namespace kelvard
