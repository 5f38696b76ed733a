/*
 * Connects the widgets of the control settings with GameResources and the preferences, and shows
 * the account's experience. User choices go out through GameResources, which stores them and
 * updates its static copies. Stored values come back when a widget first runs. With no
 * GameResources instance the widgets still respond, but nothing is stored.
 */
#include "core/game_data/control_settings.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/prefs_handler.h"
#include "platform/storage/preference_store.h"

namespace kelvard {

void MinMaxIntegerSetting::describe(Type<MinMaxIntegerSetting>& type) {
  type.field("index", &MinMaxIntegerSetting::index)
      .field("maxNum", &MinMaxIntegerSetting::maxNum)
      .field("text", &MinMaxIntegerSetting::text);
  type.method("Next", &MinMaxIntegerSetting::Next).method("Previous", &MinMaxIntegerSetting::Previous);
}

void MinMaxIntegerSetting::onFirstFrame() {
  if (preferences().hasKey(account_keys::RunTime)) index = preferences().getInt(account_keys::RunTime);
  show();
}

void MinMaxIntegerSetting::show() { text->setText(std::to_string(index)); }

// At the limit it returns before showing or storing anything. With maxNum 5, index 4 becomes 5 and
// the next call changes nothing; Previous does the same at 0.
void MinMaxIntegerSetting::Next() {
  if (index >= maxNum) return;
  ++index;
  choose();
}

void MinMaxIntegerSetting::Previous() {
  if (index <= 0) return;
  --index;
  choose();
}

void MinMaxIntegerSetting::choose() {
  show();
  // SetRunTime reads index from the object it receives, so index has to be changed before this
  // call.
  if (GameResources::instance) GameResources::instance->SetRunTime(*this);
}

void ExperianceText::onWake() {
  if (!text) text = get<Text>();
}

// Rewrites the text on each physics step, so it follows experience gains without any event; with
// no account object the last text stays.
void ExperianceText::onPhysicsStep() {
  if (Authentication::instance) text->setText(fmt::format("XP: {}", Authentication::instance->MyAccount.experience));
}

void r_CharacterUIController::describe(Type<r_CharacterUIController>& type) {
  type.field("AutoToggleRun", &r_CharacterUIController::AutoToggleRun)
      .field("AutoToggleFire", &r_CharacterUIController::AutoToggleFire);
  type.method("ChangeValueForAutoRun", &r_CharacterUIController::ChangeValueForAutoRun)
      .method("ChangeValueFoAutoFire", &r_CharacterUIController::ChangeValueFoAutoFire)
      .method("GetDefaults", &r_CharacterUIController::GetDefaults);
}

void r_CharacterUIController::onFirstFrame() {
  AutoToggleRun->onValueChanged.listen(*this, [this](const Value& on) { ChangeValueForAutoRun(on.valueOr(false)); });
  AutoToggleFire->onValueChanged.listen(*this, [this](const Value& on) { ChangeValueFoAutoFire(on.valueOr(false)); });
  // One missing key is enough to switch both settings on, so a stored "off" for the other is
  // replaced too.
  if (!m_PrefsHandler::HasKey("AutoFire") || !m_PrefsHandler::HasKey("AutoRun")) {
    ChangeValueForAutoRun(true);
    ChangeValueFoAutoFire(true);
  }
  // Has to come after the writes above, so that the toggles show the values just stored.
  GetDefaults();
}

void r_CharacterUIController::ChangeValueForAutoRun(bool value) {
  if (GameResources::instance) GameResources::instance->SetAutoRun(value);
}

void r_CharacterUIController::ChangeValueFoAutoFire(bool value) {
  if (GameResources::instance) GameResources::instance->SetAutoFire(value);
}

void r_CharacterUIController::GetDefaults() {
  if (!GameResources::instance) return;
  AutoToggleRun->setOn(GameResources::instance->GetAutoRun());
  AutoToggleFire->setOn(GameResources::instance->GetAutoFire());
}

void AutoRunToggle::onFirstFrame() {
  // Leaves the toggle as designed when nothing is stored; otherwise only the number 1 counts as
  // on.
  if (m_PrefsHandler::HasKey("AutoRun")) get<Toggle>()->setOn(m_PrefsHandler::GetInt("AutoRun") == 1);
}

}  // namespace kelvard
