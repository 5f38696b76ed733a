#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "server/accounts/account_service.h"

namespace kelvard {

/// Hands mails to an SMTP server, on a thread of its own.
class Mailer {
 public:
  struct Options {
    std::string server;  // "smtp://host:port" or "smtps://host:port"
    std::string from;
    /// With a user, the connection must be encrypted.
    std::string user;
    std::string password;
  };

  explicit Mailer(Options options);

  /// Does not wait. A failure is logged.
  void post(Mail mail);

 private:
  void work(const std::stop_token& stop);
  void deliver(const Mail& mail) const;

  Options options_;
  std::mutex mutex_;
  std::condition_variable_any posted_;
  std::deque<Mail> queue_;
  std::jthread worker_;
};

}  // namespace kelvard
