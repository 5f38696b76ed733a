#pragma once

#include <string>
#include <string_view>

#include "platform/scene/type.h"

namespace kelvard {

/// A player's account and statistics: the local player's is `Authentication::instance->MyAccount`.
struct Account {
  std::string token;
  /// The guest name, or the e-mail address that logged in; the nick name is the part before any "@".
  std::string username;
  int gamesPlayed = 0;
  int gamesWon = 0;
  int gamesLost = 0;
  int level = 0;  // 1..50 once made
  /// A running total that rank-ups do not lower; shops spend it.
  float experience = 0;
  int kills = 0;
  int deaths = 0;
  int KillZombieSp = 0;
  int KillSoldierSp = 0;
  int TotalDeathSp = 0;
  int spLose = 0;
  int spWin = 0;
  int spPlayed = 0;
  bool IsGuest = false;
  int PositionInRanking = 0;  // from 1

  static void describe(Type<Account>& type);
};

/// Builds and merges account records.
class AccountUtility {
 public:
  /// Makes the local account a guest's, from the stored preferences; what is missing is stored as a first run's.
  static void GenerateGuest();
  /// Plays as the device's guest when nobody is signed in, so that what is earned lands on the stored progress
  /// rather than on an empty record that would overwrite it.
  static void GuestUnlessSignedIn();
  /// Merges a statistics reply, "field;field;...", in which a counter counts only when above the stored one.
  static void ParseAccountData(Account& account, std::string_view data);
  /// Fills the record from a ranking row "position;level;name;kills;deaths". False for a row that is not one.
  static bool ParseRankingData(Account& account, std::string_view data);
  static bool IsEnoughLevel(const Account& account, int requiredLevel) { return account.level >= requiredLevel; }
  /// A purchase: the local account's experience falls by the price, is stored and saved, and the lobby shows it.
  static void Spend(float price);
};

/// The name that other players see for an account name: the part before any "@".
std::string nickOf(std::string_view username);

/// The account's own preference keys; they are stored without the game's prefix.
namespace account_keys {
inline constexpr std::string_view GuestName = "GuestName";
inline constexpr std::string_view CustomName = "CustomName";
inline constexpr std::string_view Level = "Level";
inline constexpr std::string_view Experience = "Experience";
inline constexpr std::string_view OldKills = "OldKills";
inline constexpr std::string_view OldDeaths = "OldDeaths";
inline constexpr std::string_view OldGamesPlayed = "OldGamesPlayed";
inline constexpr std::string_view OldGamesWon = "OldGamesWon";
inline constexpr std::string_view OldGamesLost = "OldGamesLost";
inline constexpr std::string_view Kills = "Kills";
inline constexpr std::string_view Deaths = "Deaths";
inline constexpr std::string_view KillZombie = "KillZombie";
inline constexpr std::string_view KillSoldier = "KillSoldier";
inline constexpr std::string_view SpLose = "SpLose";
inline constexpr std::string_view SpWin = "SpWin";
inline constexpr std::string_view SpPlayed = "SpPlayed";
inline constexpr std::string_view SpTotalDeath = "SpTotalDeath";
inline constexpr std::string_view Money = "Money";
inline constexpr std::string_view RunTime = "RunTime";
/// The address that logged in, for the login field.
inline constexpr std::string_view Username = "username";
inline constexpr std::string_view RememberedUsername = "RememberedUsername";
/// Whose progress this device holds: another address that logs in starts afresh.
inline constexpr std::string_view LastLoggedInName = "LastLoggedInName";
/// The total that the account service was last told.
inline constexpr std::string_view OldExp = "OldExp";
/// Experience spent in the shops, all told. Experience is the wallet, and this beside it gives the total ever earned,
/// on which the rank stands.
inline constexpr std::string_view ExperienceSpent = "ExperienceSpent";
inline constexpr std::string_view PromptLogin = "PromptLogin";
/// The name that this player's next room is given.
inline constexpr std::string_view RoomName = "RoomName";
}  // namespace account_keys

}  // namespace kelvard
