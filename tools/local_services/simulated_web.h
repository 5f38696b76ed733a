#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "local_services/simulated_network.h"
#include "platform/web/web_device.h"
#include "server/accounts/account_service.h"

namespace kelvard {

/// The real account services, on a database in memory, at the far end of a simulated network. Every host leads to them.
class SimulatedWeb final : public std::enable_shared_from_this<SimulatedWeb> {
 public:
  SimulatedWeb(std::shared_ptr<SimulatedNetwork> network, OperatorLog log);

  std::shared_ptr<WebDevice> makeDevice(std::string clientAddress);

  void start();
  /// The accounts stay.
  void stop() { service_.reset(); }
  /// Does what is due by the network's clock.
  void catchUp();

  const std::vector<Mail>& mails() const { return mails_; }

 private:
  struct Trip;
  class Device;

  std::shared_ptr<SimulatedNetwork> network_;
  OperatorLog log_;
  Database database_{Database::kInMemory};
  std::optional<AccountService> service_;
  std::multimap<double, std::shared_ptr<Trip>> incoming_;  // by time of arrival
  std::vector<Mail> mails_;
};

}  // namespace kelvard
