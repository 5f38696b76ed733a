/*
 * Fills accounts from the preference store and from service replies, and keeps the store in step.
 * A guest is built from the store alone, with missing values chosen and written back, and becomes
 * the current account. A sign-in reply can raise the match counters, after which all of them are
 * stored; a ranking reply fills an account without touching the store. Spending changes the
 * current account and the store together before the progress is pushed.
 */
#include "core/account/account.h"

#include <charconv>
#include <optional>
#include <vector>

#include "core/account/authentication.h"
#include "core/account/service_replies.h"
#include "core/game_data/game_resources.h"
#include "match/lobby/lobby_interface.h"
#include "platform/net/network_session.h"
#include "platform/scene/application.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

/// The stored counter, which is stored as 0 when it is missing.
int storedOrZero(std::string_view key) {
  PreferenceStore& store = preferences();
  if (!store.hasKey(key)) store.setInt(key, 0);
  return store.getInt(key);
}

/// A number of its own for the guest's name, apart from `dice()`: making a guest never changes how a match goes.
int guestNumber() {
  // The generator is built anew on each call, so one launch seed gives the same number every time.
  constexpr uint64_t kSalt = 0x6775657374;  // "guest"
  return Random(application().devices().seed ^ kSalt).range(0, 99999);
}

}  // namespace

// "name@host" gives "name". Without an '@' the search returns `npos` and the whole name is kept.
std::string nickOf(std::string_view username) { return std::string(username.substr(0, username.find('@'))); }

void Account::describe(Type<Account>& type) {
  type.field("token", &Account::token)
      .field("username", &Account::username)
      .field("gamesPlayed", &Account::gamesPlayed)
      .field("gamesWon", &Account::gamesWon)
      .field("gamesLost", &Account::gamesLost)
      .field("level", &Account::level)
      .field("experience", &Account::experience)
      .field("kills", &Account::kills)
      .field("deaths", &Account::deaths)
      .field("KillZombieSp", &Account::KillZombieSp)
      .field("KillSoldierSp", &Account::KillSoldierSp)
      .field("TotalDeathSp", &Account::TotalDeathSp)
      .field("spLose", &Account::spLose)
      .field("spWin", &Account::spWin)
      .field("spPlayed", &Account::spPlayed)
      .field("IsGuest", &Account::IsGuest)
      .field("PositionInRanking", &Account::PositionInRanking);
}

void AccountUtility::GenerateGuest() {
  namespace keys = account_keys;
  PreferenceStore& store = preferences();
  Account guest;
  guest.IsGuest = true;
  // The name is made once and stored, so later calls bring back the same guest.
  if (store.hasKey(keys::GuestName)) {
    guest.username = store.getString(keys::GuestName);
  } else {
    guest.username = "Player " + std::to_string(guestNumber());
    store.setString(keys::GuestName, guest.username);
  }
  if (!store.hasKey(keys::Level)) store.setInt(keys::Level, 1);
  guest.level = store.getInt(keys::Level);
  if (store.hasKey(keys::Experience)) {
    guest.experience = static_cast<float>(store.getInt(keys::Experience));
  } else {
    // `GameResources` must exist by now, which `GuestUnlessSignedIn` checks before it calls. The
    // store keeps whole numbers, so a base of 100.4 would be read back as 100 next time.
    guest.experience = GameResources::instance->baseExp;
    store.setInt(keys::Experience, roundToInt(guest.experience));
  }
  guest.kills = storedOrZero(keys::OldKills);
  guest.deaths = storedOrZero(keys::OldDeaths);
  guest.gamesPlayed = storedOrZero(keys::OldGamesPlayed);
  guest.gamesWon = storedOrZero(keys::OldGamesWon);
  guest.gamesLost = storedOrZero(keys::OldGamesLost);
  guest.KillZombieSp = storedOrZero(keys::KillZombie);
  guest.KillSoldierSp = storedOrZero(keys::KillSoldier);
  guest.spLose = storedOrZero(keys::SpLose);
  guest.spWin = storedOrZero(keys::SpWin);
  guest.spPlayed = storedOrZero(keys::SpPlayed);
  guest.TotalDeathSp = storedOrZero(keys::Deaths);
  // The whole account is replaced, so no token or other field of an earlier one survives.
  Authentication::instance->MyAccount = std::move(guest);
}

void AccountUtility::GuestUnlessSignedIn() {
  if (!Authentication::instance || !GameResources::instance) return;
  // An empty username stands for nobody signed in. A guest has a name, so calling this again does
  // not rebuild the account.
  if (Authentication::instance->MyAccount.username.empty()) GenerateGuest();
}

void AccountUtility::ParseAccountData(Account& account, std::string_view data) {
  namespace keys = account_keys;
  PreferenceStore& store = preferences();
  account.IsGuest = false;
  const std::vector<std::string_view> fields = splitReply(data, ';');
  // Each counter is taken only when the service knows more than this device; the first field that is not a number
  // ends the taking.
  const std::pair<size_t, std::pair<int*, std::string_view>> counters[] = {
      {6, {&account.kills, keys::OldKills}},
      {3, {&account.deaths, keys::OldDeaths}},
      {1, {&account.gamesPlayed, keys::OldGamesPlayed}},
      {2, {&account.gamesWon, keys::OldGamesWon}},
      {7, {&account.gamesLost, keys::OldGamesLost}}};
  for (const auto& [index, counter] : counters) {
    const std::optional<int> value = integerAt(fields, index);
    // The table's order counts, not the reply's: if field 3 is unreadable, the kills of field 6
    // are already taken, while fields 1, 2 and 7 are not.
    if (!value) break;
    // With 40 stored, a reply of 55 is taken; 40 or 30 leaves the account's number as it was.
    if (*value > store.getInt(counter.second)) *counter.first = *value;
  }
  // All five are written, even after an early stop, so the store ends up with whatever the account
  // holds.
  for (const auto& [index, counter] : counters) store.setInt(counter.second, *counter.first);
  const std::string custom = store.getString(keys::CustomName);
  // A custom name wins. Otherwise the nickname comes from the username, which the reply does not
  // supply and the caller must have set.
  network().setNickName(custom.empty() ? nickOf(account.username) : custom);
}

void AccountUtility::Spend(float price) {
  // The balance is not compared with the price, so a caller has to do that first or the experience
  // turns negative.
  Account& account = Authentication::instance->MyAccount;
  account.experience -= price;
  PreferenceStore& store = preferences();
  store.setInt(account_keys::Experience, roundToInt(account.experience));
  store.setInt(account_keys::ExperienceSpent, store.getInt(account_keys::ExperienceSpent) + roundToInt(price));
  // Comes after the account and the store are updated, so the push and the lobby's refresh both
  // find the new balance.
  Authentication::instance->PushProgress();
  if (LobbyInterface::instance) LobbyInterface::instance->Feed();
}

bool AccountUtility::ParseRankingData(Account& account, std::string_view data) {
  const std::vector<std::string_view> fields = splitReply(data, ';');
  const auto position = integerAt(fields, 0), level = integerAt(fields, 1), kills = integerAt(fields, 3),
             deaths = integerAt(fields, 4);
  // All four numbers are tested before anything is written, so a failed reply leaves the account
  // untouched. A number at index 4 also means that the name at index 2 exists.
  if (!position || !level || !kills || !deaths) return false;
  account.PositionInRanking = *position;
  account.level = *level;
  account.username = std::string(fields[2]);
  account.kills = *kills;
  account.deaths = *deaths;
  return true;
}

}  // namespace kelvard
