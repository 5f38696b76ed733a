/*
 * Turns a press on a character's button into a refusal, a notice or a click on a join button.
 * `onEnable` sets the lock from the account's level, and `Select` reads that lock object instead
 * of comparing levels again. The panel in question is found through the shared `TeamButton`
 * instance, and joining goes through that panel's own `MenuButton`.
 */
#include "match/scoreboard/character_select.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/menus/menu_button.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/director/mode_rules.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kNoticeSeconds = 1;

bool isShown(const Ref<SceneObject>& panel) { return panel && panel->isActive(); }

/// The first menu button under a panel; switched-off ones too when `anyone`.
Ref<MenuButton> firstMenuButton(const Ref<SceneObject>& panel, bool anyone) {
  if (!panel) return {};
  const auto buttons = panel->allInChildren<MenuButton>(anyone ? Inactive::Include : Inactive::Skip);
  return buttons.empty() ? Ref<MenuButton>() : buttons.front();
}

}  // namespace

void CharacterSelect::describe(Type<CharacterSelect>& type) {
  type.field("Lock", &CharacterSelect::Lock).field("LevelRequirement", &CharacterSelect::LevelRequirement);
  type.method("Select", &CharacterSelect::Select);
}

void CharacterSelect::onWake() { Gr = GameResources::instance; }

void CharacterSelect::onEnable() {
  const Ref<Authentication> account = Authentication::instance;
  // With a requirement of 10, level 9 shows the lock and level 10 hides it.
  if (Lock) Lock->setActive(account && account->MyAccount.level < LevelRequirement);
}

void CharacterSelect::Select() {
  if (Lock && Lock->isActive()) {
    Feedback::ShowPopup(fmt::format("Requirement:\nRank {}", LevelRequirement), kNoticeSeconds);
    return;
  }
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  // In the lobby scene this stays false whatever the director says, so a press there goes on to
  // the join button.
  const bool spawned = scenes().current() != scene_names::Lobby && director && director->hasSpawned;
  const bool zombies = director && director->gameMode == modes::Zombies;
  if (spawned && !zombies) {
    // Joining again would put the player back at a spawn point with full health, mid-fight.
    Feedback::ShowPopup("Your changes will take effect after you respawn.", kNoticeSeconds);
    if (const Ref<TeamButton> picker = TeamButton::instance) picker->Close();
    return;
  }
  // With no panel showing, `joinButton` gives none and the press does nothing.
  if (const Ref<MenuButton> join = joinButton(spawned, zombies)) join->Click(PointerEvent{});
}

Ref<MenuButton> CharacterSelect::joinButton(bool spawned, bool zombies) const {
  const Ref<TeamButton> picker = TeamButton::instance;
  if (!picker) return {};
  // Tested before the side panels, so a spawned zombies player gets this panel's button even if
  // `CharacterA` shows too. The button is the one marked by a `TeamPicker`, not simply the first
  // in the panel.
  if (spawned && zombies && isShown(picker->CharacterH)) {
    const auto sides = picker->CharacterH->allInChildren<TeamPicker>();
    return sides.empty() ? Ref<MenuButton>() : sides.front()->get<MenuButton>();
  }
  if (spawned && zombies && isShown(picker->CharacterZ)) return firstMenuButton(picker->CharacterZ, false);
  if (isShown(picker->CharacterA)) return firstMenuButton(picker->CharacterA, false);
  if (isShown(picker->CharacterB)) return firstMenuButton(picker->CharacterB, false);
  // Searched with switched-off children included, so a join button that is hidden here is still
  // found.
  if (isShown(picker->CharacterH)) return firstMenuButton(picker->CharacterH, true);
  return {};
}

}  // namespace kelvard
