/*
 * Decides whether the lobby offers the remembered login and carries out the player's answer.
 * LobbyInterface::Feed asks for the decision each time it fills the player card, and the answer
 * either logs in or clears what the decision rests on.
 */
#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/account/credentials.h"
#include "match/lobby/lobby_interface.h"
#include "platform/storage/preference_store.h"

// A guest on a device that remembers an account is offered to log in with it, until they say no.

namespace kelvard {
namespace keys = account_keys;

void LobbyInterface::offerRememberedLogin() {
  if (!LoginPrompt) return;
  const Ref<Authentication> account = Authentication::instance;
  const std::string remembered = preferences().getString(keys::RememberedUsername);
  // A PromptLogin that was never stored reads as 1, so the offer stands until a refusal writes 0.
  const bool offered = account && account->MyAccount.IsGuest && !remembered.empty() &&
                       preferences().getInt(keys::PromptLogin, 1) != 0 &&
                       !credentials::read(credentials::RememberedPassword).empty();
  LoginPrompt->setActive(offered);
  if (offered && LoginPromptText) LoginPromptText->setPlainText(fmt::format("Log in as {}?", nickOf(remembered)));
}

void LobbyInterface::LoginPromptResponed(bool login) {
  if (LoginPrompt) LoginPrompt->setActive(false);
  PreferenceStore& store = preferences();
  if (login) {
    // The guest's profile screen is opened before the login starts, and it opens even if there is
    // no Authentication to ask.
    SetScreen(11);
    if (const Ref<Authentication> account = Authentication::instance)
      account->Login(store.getString(keys::RememberedUsername), credentials::read(credentials::RememberedPassword));
    return;
  }
  // The 0 outlasts this session, so remembering an account later does not by itself bring the
  // offer back.
  store.setInt(keys::PromptLogin, 0);
  store.deleteKey(keys::RememberedUsername);
  credentials::erase(credentials::RememberedPassword);
}

}  // namespace kelvard
