#pragma once

#include "core/account/account.h"
#include "platform/scene/component.h"

namespace kelvard {

/// Holds the local player's account for the whole run, and saves it. The main menu brings it; logging out destroys
/// it, and the menu's next copy takes over.
class Authentication final : public Component {
 public:
  static inline Static<Ref<Authentication>> instance;

  /// The answer to "keep the progress of this device?" after registering.
  bool keepStats = false;
  bool justRegistered = false;
  /// The ranking service's address, ending with "/".
  std::string NameServer;
  Account MyAccount;
  bool isGoingSpStats = false;
  bool isGoingSpLeaderboard = false;
  bool isSubmittingScore = false;

  /// Saves the account: a guest's in the preferences.
  void PushProgress();

  static void describe(Type<Authentication>& type);

 private:
  void onWake() override;
};

}  // namespace kelvard
