#pragma once

#include <functional>
#include <string>

#include "server/accounts/database.h"
#include "server/accounts/rate_limiter.h"
#include "server/accounts/secrets.h"
#include "server/accounts/web_call.h"
#include "server/operator_log.h"

namespace kelvard {

struct Mail {
  std::string to;
  std::string subject;
  std::string body;
};

/// The account, ranking and high-score services without their sockets. Any thread may call `answer`.
/// docs/hosting.md lists the addresses.
class AccountService {
 public:
  static constexpr int64_t kSessionSeconds = 30 * 24 * 3600;
  static constexpr int64_t kResetLinkSeconds = 3600;

  struct Options {
    PasswordHasher::Effort hashing = PasswordHasher::Effort::Full;
    /// Must not wait, or the time of the answer would tell whether the account exists. Without it there is no recovery.
    std::function<void(Mail)> sendMail;
    /// Scheme and host for the links in mails. A request's own Host header could be anybody's.
    std::string publicUrl;
    OperatorLog log = [](std::string_view) {};
  };

  AccountService(Database& database, Options options);

  WebAnswer answer(const WebCall& call);

 private:
  WebAnswer route(const WebCall& call);
  /// The id of the account that this field names, if the call has that account's session; otherwise it refuses.
  int64_t authorize(const WebCall& call, const std::string& field);
  void limit(RateLimiter& limiter, const std::string& key, const WebCall& call) const;

  // sign_in.cpp
  WebAnswer registerAccount(const WebCall& call);
  WebAnswer logIn(const WebCall& call);
  WebAnswer recover(const WebCall& call);
  WebAnswer resetPassword(const WebCall& call);

  // progress.cpp
  WebAnswer postStatistics(const WebCall& call);
  WebAnswer setOfflineStatistics(const WebCall& call);
  WebAnswer getExperience(const WebCall& call);
  WebAnswer setExperience(const WebCall& call);

  // rankings.cpp
  WebAnswer getLeaderboard(const WebCall& call);
  WebAnswer getPosition(const WebCall& call);
  WebAnswer getBest(const WebCall& call);
  WebAnswer getWorst(const WebCall& call);
  WebAnswer highScores(const WebCall& call);
  WebAnswer readHighScores(const WebCall& call);
  WebAnswer submitHighScore(const WebCall& call);

  Database& database_;
  Options options_;
  PasswordHasher hasher_;
  RateLimiter attemptsByAddress_{{.burst = 30, .perSecond = 0.5}};
  RateLimiter loginsByAccount_{{.burst = 8, .perSecond = 1.0 / 30}};
  RateLimiter mailsByAccount_{{.burst = 3, .perSecond = 1.0 / 1200}};
};

}  // namespace kelvard
