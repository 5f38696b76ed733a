/*
 * Shows or hides menu objects from one saved flag and from the account's match counts. Dismissing
 * the greeting writes the flag, which keeps the greeting hidden on later enables and lets
 * `ActiveScriptGui` show its target on its first frame.
 */
#include "core/menus/first_play.h"

#include "core/account/authentication.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

/// 1 once the first-play greeting was dismissed.
constexpr std::string_view kDismissed = "CheckGameConnection";

}  // namespace

void FirstPlayPanel::onEnable() { object().setActive(preferences().getInt(kDismissed) == 0); }

void FirstPlayPanel::firstTimePlay() {
  object().setActive(false);
  preferences().setInt(kDismissed, 1);
}

void AfterFirstMatch::onEnable() {
  const Ref<Authentication> authentication = Authentication::instance;
  const Account* account = authentication ? &authentication->MyAccount : nullptr;
  // Without an `Authentication` instance the object hides too; a single loss, 0 + 1 + 0 + 0 = 1,
  // is enough to leave it shown.
  const bool finished = account && account->gamesWon + account->gamesLost + account->spWin + account->spLose > 0;
  if (!finished) object().setActive(false);
}

}  // namespace kelvard

namespace kelvard {

void ActiveScriptGui::describe(Type<ActiveScriptGui>& type) {
  type.field("toActivate", &ActiveScriptGui::toActivate);
  type.method("Activate", &ActiveScriptGui::Activate);
}

void ActiveScriptGui::onFirstFrame() {
  instance = this;
  if (toActivate) toActivate->setActive(preferences().getInt(kDismissed) != 0);
}

void ActiveScriptGui::Activate() {
  if (toActivate) toActivate->setActive(true);
}

}  // namespace kelvard
