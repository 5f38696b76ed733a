/*
 * Switches between the account panels by screen number and fills the sign-in fields from what was
 * stored. `Open` and `SubmitScores` activate the object and pick a screen through `SetScreen`,
 * while `Close` goes back to the first menu. Status text goes through the static `instance`, so a
 * caller needs no reference to the interface. Two flags on `Authentication` record what the player
 * was after when the sign-in screen was put in front of them.
 */
#include "core/menus/login_interface.h"

#include "core/account/account.h"
#include "core/account/authentication.h"
#include "core/account/credentials.h"
#include "core/menus/menu_button.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

void show(const Ref<SceneObject>& panel, bool shown) {
  if (panel) panel->setActive(shown);
}

}  // namespace

void LoginInterface::describe(Type<LoginInterface>& type) {
  type.field("Feedback", &LoginInterface::Feedback)
      .field("Main", &LoginInterface::Main)
      .field("Register", &LoginInterface::Register)
      .field("Recover", &LoginInterface::Recover)
      .field("Username", &LoginInterface::Username)
      .field("RecoverUsername", &LoginInterface::RecoverUsername)
      .field("Password", &LoginInterface::Password)
      .field("RegisterUsername", &LoginInterface::RegisterUsername)
      .field("RegisterPassword", &LoginInterface::RegisterPassword)
      .field("RegisterPasswordConfirm", &LoginInterface::RegisterPasswordConfirm)
      .field("keepOrResetStatsPanel", &LoginInterface::keepOrResetStatsPanel)
      .field("loadSavePanel", &LoginInterface::loadSavePanel)
      .field("profileSingleplayerPanel", &LoginInterface::profileSingleplayerPanel);
  type.method("SetScreen", &LoginInterface::SetScreen)
      .method("SubmitScores", &LoginInterface::SubmitScores)
      .method("Open", &LoginInterface::Open)
      .method("Close", &LoginInterface::Close);
}

void LoginInterface::onFirstFrame() {
  // It opens when a button asks for it.
  const bool anyShown = (Main && Main->activeSelf()) || (Register && Register->activeSelf()) ||
                        (Recover && Recover->activeSelf()) ||
                        (keepOrResetStatsPanel && keepOrResetStatsPanel->activeSelf());
  // The fields below are filled even when the object hides here, so they are ready when it opens.
  if (!anyShown) object().setActive(false);
  const std::string username = preferences().getString(account_keys::Username);
  // An empty stored value leaves the field as the scene set it.
  if (!username.empty() && Username) Username->setText(username);
  const std::string password = credentials::read(credentials::Password);
  if (!password.empty() && Password) Password->setText(password);
}

void LoginInterface::ShowStatus(std::string_view text, std::optional<Color> color) {
  if (!instance || !instance->Feedback) return;
  Text& status = *instance->Feedback;
  status.setPlainText(std::string(text));
  // Without a color the text keeps the one set last.
  if (color) status.setColor(*color);
  status.object().setActive(!text.empty());
}

void LoginInterface::hideExtras() {
  show(loadSavePanel, false);
  show(profileSingleplayerPanel, false);
}

void LoginInterface::SetScreen(int screen) {
  // Numbers outside -1 to 6 leave all panels as they are; -1 is valid and closes the account
  // panels and the extras.
  if (screen < -1 || screen > 6) return;
  const bool inAccountPanels = screen <= 2;
  if (screen == 0) {
    ShowStatus(
        "Login , Create New Account or Recover your Password\n- Recover Your rank by Login\n-To see Leader Board you "
        "need to login to your account\n- If you want to submit your offline rank to your account will not work ",
        kWhite);
  }
  if (screen == 1) ShowStatus("Fill all the fields to create your account");
  // 0 is `Main`, 1 `Register`, 2 `Recover`, 3 the keep-or-reset panel, 4 the load-save panel and 5
  // the profile panel. `Recover` is touched just for screens up to 2 and the keep-or-reset panel
  // just from 3 up; otherwise each stays as it was.
  show(Main, screen == 0);
  show(Register, screen == 1);
  if (inAccountPanels) show(Recover, screen == 2);
  if (screen >= 3) show(keepOrResetStatsPanel, screen == 3);
  if (screen == 4 || screen == 5) {
    show(loadSavePanel, screen == 4);
    show(profileSingleplayerPanel, screen == 5);
  } else {
    hideExtras();
  }
  // Screen 6 has no panel here. With an empty username it turns into screen 0 and the flag keeps
  // the wish for the leaderboard; the inner call cannot come back here, since 0 is not 6.
  if (screen == 6 && Authentication::instance && Authentication::instance->MyAccount.username.empty()) {
    SetScreen(0);
    object().setActive(true);
    Authentication::instance->isGoingSpLeaderboard = true;
  }
}

void LoginInterface::Open(int screen) {
  // The object is activated whatever the number, so an invalid screen shows the panels as they
  // were last left.
  object().setActive(true);
  SetScreen(screen);
}

void LoginInterface::Close() {
  // The panels keep their own active state; just the object that holds them is hidden.
  object().setActive(false);
  if (UIHandler::instance && UIHandler::instance->FirstMenu) UIHandler::instance->FirstMenu->setActive(true);
}

void LoginInterface::SubmitScores() {
  if (!instance) return;
  instance->SetScreen(0);
  object().setActive(true);
  // Set after the sign-in screen is up, and left unset when there is no `Authentication` instance.
  if (Authentication::instance) Authentication::instance->isSubmittingScore = true;
}

}  // namespace kelvard
