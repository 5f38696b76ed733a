#include "core/menus/first_play.h"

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
