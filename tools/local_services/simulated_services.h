#pragma once

#include <memory>
#include <string>
#include <vector>

#include "local_services/simulated_network.h"

namespace kelvard {

struct Devices;
struct Mail;
class SimulatedRooms;
class SimulatedWeb;

/// The shipped room and account logic for any number of applications in this process, on a virtual clock. One seed
/// gives one run. Call `advance` once for each frame that the applications run.
class SimulatedServices {
 public:
  explicit SimulatedServices(uint64_t seed = 1);

  /// Gives them the room transport and the web device of a new machine.
  void equip(Devices& devices);
  /// Its room connection falls silent, as when the process is killed.
  static void unplug(const Devices& devices);
  /// From the room service, with the headers of every datagram.
  static size_t bytesReceivedBy(const Devices& devices);

  void advance(double seconds);
  /// For all machines, from now on.
  void setConditions(NetworkConditions conditions) { network_->conditions = conditions; }
  /// Stopping closes every connection and ends every room; the accounts stay.
  void stop();
  void start();

  const std::vector<Mail>& mails() const;
  /// What the server has told its operator, which includes why it dropped anybody.
  const std::vector<std::string>& log() const { return *log_; }

 private:
  std::shared_ptr<std::vector<std::string>> log_;
  std::shared_ptr<SimulatedNetwork> network_;
  std::shared_ptr<SimulatedRooms> rooms_;
  std::shared_ptr<SimulatedWeb> web_;
  int machines_ = 0;
};

}  // namespace kelvard
