#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/account/account.h"
#include "platform/scene/component.h"
#include "platform/scene/timed_sequence.h"

namespace kelvard {

class WebRequest;

/// Where the account and ranking services answer: `accounts` in content/settings.yaml.
struct AccountServices {
  static constexpr std::string_view kSection = "accounts";
  /// Scheme and host; the scripts are below "/database/allgames/".
  std::string AccountServiceUrl = "http://127.0.0.1:8080";
  /// Ends with "/".
  std::string NameServer = "http://127.0.0.1:8080/ranking/";

  static void describe(Type<AccountServices>& type) {
    type.field("AccountServiceUrl", &AccountServices::AccountServiceUrl)
        .field("NameServer", &AccountServices::NameServer);
  }
};

/// Holds the local player's account for the whole run, and speaks to the account and ranking services for it. The
/// main menu brings it; logging out destroys it, and the menu's next copy takes over. Results go to the login panel's
/// status line.
class Authentication final : public Component {
 public:
  static inline Static<Ref<Authentication>> instance;

  /// The answer to "keep the progress of this device?" after registering.
  bool keepStats = false;
  bool justRegistered = false;
  /// The ranking service's address, ending with "/"; the setting's when left empty.
  std::string NameServer;
  Account MyAccount;
  bool isGoingSpStats = false;
  bool isGoingSpLeaderboard = false;
  bool isSubmittingScore = false;
  /// Collected by `GetBestPlayers` and `GetWorstPlayers`.
  std::vector<Account> bestPlayers, worstPlayers;

  void Register(std::string username, std::string password, std::string confirmPassword);
  void Login(std::string username, std::string password);
  void Recover(std::string username);
  /// Saves the account: a guest's in the preferences, a registered one's on the account service.
  void PushProgress();
  /// "Sp", "Sp1" or "Sp2" go to the offline leaderboard.
  void GetLeaderboard(std::string type);
  void GetBestPlayers();
  void GetWorstPlayers();
  TimedSequence _GetPositionInRanking();

  static bool IsValidEmail(std::string_view email);
  /// The level that a running total of experience has reached.
  static int levelForExperience(float experience, float baseExp);

  static void describe(Type<Authentication>& type);

 private:
  void onWake() override;

  std::string accountUrl(std::string_view script) const;
  std::string rankingUrl(std::string_view script) const;
  /// Red "Error:" with the request's fault, for a request that failed or a reply that is not the service's.
  void showError(const WebRequest& request);

  // sign_in.cpp
  TimedSequence registerSequence(std::string username, std::string password, std::string confirmPassword);
  TimedSequence loginSequence(std::string username, std::string password);
  TimedSequence recoverSequence(std::string username);
  TimedSequence waitForKeepOrReset();
  TimedSequence finishLogin(std::string username);

  // progress.cpp
  TimedSequence pushSequence();
  /// Takes the service's wallet and spending into this device's; gives the total ever earned. `unearned` is what this
  /// device's wallet holds that nobody earned.
  float agreeOnWallet(float serverExperience, int serverSpent, float unearned);
  /// A purchase made on another device leaves this one's wallet too.
  void takeSpendingElsewhere(int serverSpent);
  TimedSequence leaderboardSequence(std::string type);
  TimedSequence postOfflineCounters();
  TimedSequence rankingList(std::string script, bool best);
};

}  // namespace kelvard
