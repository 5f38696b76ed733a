/*
 * Carries values between the match and the objects around it: the weapon loadout and the room's
 * limits go to ConnectMenu, and the outcome goes to the account and the stored preferences. Those
 * objects are reached through their instance pointers, and a method whose target is absent skips
 * that work. countGame is the one place here where a result is tallied, and it accepts a single
 * result.
 */
#include "ai/room_waves/multiplayer_wave_manager.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/menus/high_scores.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/storage/preference_store.h"
#include "player/hud/ammo_display.h"
#include "player/weapons/weapon_manager.h"

// What the match hands to the rest of the run: the loadout, the limits and the account's tally.

namespace kelvard {

void RoomMultiplayerMenu::applyModeLoadout() {
  if (gameMode == modes::GunGame) applyLadderStep();
  if (gameMode == modes::WaveZombies) applyStarterKit();
}

void RoomMultiplayerMenu::applyStarterKit() {
  Ref<ConnectMenu> settings = ConnectMenu::instance;
  Ref<GameResources> data = GameResources::instance;
  // The size test comes first because the four at() calls below would throw on a shorter
  // catalogue.
  if (!settings || !data || data->GameWeapons.size() < 4) return;
  // The money modes start everybody alike: knife, grenade, pistol and rifle; the rest is bought in the match.
  const std::vector<Weapon>& catalogue = data->GameWeapons;
  settings->Loadout = SharedList<Weapon>({catalogue.at(0), catalogue.at(1), catalogue.at(2), catalogue.at(3)});
}

void RoomMultiplayerMenu::applyLadderStep() {
  Ref<ConnectMenu> settings = ConnectMenu::instance;
  Ref<GameResources> data = GameResources::instance;
  if (!settings || !data || gunGameWeapons.empty()) return;
  const std::vector<Weapon>& catalogue = data->GameWeapons;
  // gunGameWeapons holds positions in the catalogue, not weapons. The clamp keeps currentGun
  // inside the ladder: with 5 steps, 9 picks the last one and -1 the first. It needs a ladder that
  // is not empty, since its upper bound would otherwise be -1, below the lower one.
  const int step = gunGameWeapons.at(std::clamp(currentGun, 0, static_cast<int>(gunGameWeapons.size()) - 1));
  // A list of its own, so that the lobby's loadout comes back after the match.
  settings->Loadout = SharedList<Weapon>({catalogue.at(0), catalogue.at(1), catalogue.at(step)});
}

void RoomMultiplayerMenu::reloadWeapons() {
  Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (display && display->weaponManager) display->weaponManager->ReInit();
}

void RoomMultiplayerMenu::noteMatchSettings() {
  // Set even when there is no ConnectMenu instance to take the limits.
  ConnectMenu::playerdgameonce = 1;
  if (Ref<ConnectMenu> settings = ConnectMenu::instance) {
    settings->maxKills = maxKills();
    settings->maxPlayers = network().room().maxPlayers();
    if (gameMode == modes::WaveZombies) {
      settings->maxAi = MultiplayerWaveManager::wavePerPlayer(network().roomProperties());
      // The wave manager gets the same number as the settings, so the two agree on how many
      // enemies are allowed.
      if (Ref<MultiplayerWaveManager> waves = MultiplayerWaveManager::instance) waves->maxAi = settings->maxAi;
    }
  }
}

void RoomMultiplayerMenu::refreshRunTime() {
  if (Ref<GameResources> data = GameResources::instance) GameResources::runTime = data->_runTime;
}

int RoomMultiplayerMenu::accountLevel() const {
  Ref<Authentication> account = Authentication::instance;
  // Without an account the player counts as level 1.
  return account ? account->MyAccount.level : 1;
}

void RoomMultiplayerMenu::countGame(bool won) {
  if (resultCounted_) return;
  // Set before the account is looked up, so the first call uses up the match's one count even when
  // there is no account. Several result paths end in countGame, and this keeps a second one from
  // adding another game.
  resultCounted_ = true;
  Ref<Authentication> account = Authentication::instance;
  if (!account) return;
  if (won) {
    // The increment comes first, so the stored number already includes this game: 4 wins become 5
    // in both the account and the preferences.
    preferences().setInt(account_keys::OldGamesWon, ++account->MyAccount.gamesWon);
    submitWin();
  } else {
    preferences().setInt(account_keys::OldGamesLost, ++account->MyAccount.gamesLost);
  }
}

void RoomMultiplayerMenu::SetCursorLocked(bool isLocked) {
  if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(isLocked);
}

}  // namespace kelvard
