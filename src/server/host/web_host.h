#pragma once

#include <memory>
#include <string>
#include <thread>

#include "server/accounts/account_service.h"

namespace httplib {
class Server;
}

namespace kelvard {

/// The account services on a TCP socket, on threads of their own.
class WebHost {
 public:
  struct Options {
    std::string address;
    uint16_t port = 0;  // 0: any free one
    /// PEM files. With them it speaks HTTPS only.
    std::string certificate;
    std::string privateKey;
  };

  /// Takes the port; throws `std::runtime_error` if that or the certificate fails.
  explicit WebHost(const Options& options);
  /// Lets the requests that are under way finish.
  ~WebHost();

  uint16_t port() const { return port_; }
  bool isSecure() const { return isSecure_; }
  void serve(std::unique_ptr<AccountService> service);

 private:
  bool isSecure_;
  uint16_t port_ = 0;
  std::unique_ptr<AccountService> service_;
  std::unique_ptr<httplib::Server> server_;
  std::thread listener_;
};

}  // namespace kelvard
