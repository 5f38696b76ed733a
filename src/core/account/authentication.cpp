/*
 * Fills the local account's counters from the preferences when the component wakes, and writes
 * progress back to them on request. MyAccount is the working copy in between: other code changes
 * it, and nothing reaches the store until PushProgress runs. What PushProgress writes depends on
 * whether the account is a guest's and on the mode of the room being played. Waking also makes
 * this copy the shared instance and keeps it across scene loads.
 */
#include "core/account/authentication.h"

#include "match/connect/game_modes.h"
#include "platform/net/network_session.h"
#include "platform/scene/clock.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace keys = account_keys;

void Authentication::describe(Type<Authentication>& type) {
  type.field("keepStats", &Authentication::keepStats)
      .field("NameServer", &Authentication::NameServer)
      .field("MyAccount", &Authentication::MyAccount)
      .field("isGoingSpStats", &Authentication::isGoingSpStats);
  type.state("justRegistered", &Authentication::justRegistered)
      .state("isGoingSpLeaderboard", &Authentication::isGoingSpLeaderboard)
      .state("isSubmittingScore", &Authentication::isSubmittingScore);
  type.method("PushProgress", &Authentication::PushProgress);
}

void Authentication::onWake() {
  // Logging out destroys the live copy; going back to the first menu brings another, which holds the same counters.
  if (instance && instance.get().get() != this) destroy(instance->object());
  // Set only after the check above, which needs the former value to find the copy that has to go.
  instance = this;
  keepAcrossLoads(object());
  const PreferenceStore& store = preferences();
  MyAccount.KillZombieSp = store.getInt(keys::KillZombie);
  MyAccount.KillSoldierSp = store.getInt(keys::KillSoldier);
  MyAccount.TotalDeathSp = store.getInt(keys::OldDeaths);
  MyAccount.spLose = store.getInt(keys::SpLose);
  MyAccount.spWin = store.getInt(keys::SpWin);
  MyAccount.spPlayed = store.getInt(keys::SpPlayed);
  MyAccount.gamesLost = store.getInt(keys::OldGamesLost);
  MyAccount.gamesPlayed = store.getInt(keys::OldGamesPlayed);
  MyAccount.gamesWon = store.getInt(keys::OldGamesWon);
}

void Authentication::PushProgress() {
  PreferenceStore& store = preferences();
  const Account& account = MyAccount;
  // The room is asked for its mode only while there is one, as the check for being in a room comes
  // first.
  const bool inWaveRoom =
      network().inRoom() && network().roomProperties().getString(room_keys::GameMode) == modes::WaveZombies;
  const auto storeOfflineCounters = [&] {
    store.setInt(keys::SpLose, account.spLose);
    store.setInt(keys::SpWin, account.spWin);
    store.setInt(keys::SpPlayed, account.spPlayed);
  };
  if (account.IsGuest) {
    storeOfflineCounters();
    store.setInt(keys::Level, account.level);
    store.setInt(keys::Experience, toInt(account.experience));
    store.setInt(keys::Kills, account.kills);
    store.setInt(keys::Deaths, account.deaths);
    store.setInt(keys::OldKills, account.kills);
    store.setInt(keys::OldDeaths, account.deaths);
    store.setInt(keys::OldGamesPlayed, account.gamesPlayed);
    store.setInt(keys::OldGamesWon, account.gamesWon);
  }
  // The zombie count reaches the store only from a wave room. A push made in the menus or in
  // another mode leaves the stored count as it was, for guests and accounts alike.
  if (inWaveRoom) store.setInt(keys::KillZombie, account.KillZombieSp);
  storeOfflineCounters();
  if (account.IsGuest) store.setInt(keys::SpTotalDeath, account.TotalDeathSp);
}

}  // namespace kelvard
