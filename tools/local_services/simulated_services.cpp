/*
 * Runs room and account services for applications in this process on one virtual clock. Devices
 * from `equip` and both services share one network object, and `advance` moves its clock and then
 * lets each service do what has come due. Nothing arrives between calls to `advance`.
 */
#include "local_services/simulated_services.h"

#include <cmath>

#include "local_services/simulated_rooms.h"
#include "local_services/simulated_web.h"
#include "platform/scene/application.h"

namespace kelvard {
namespace {

constexpr double kLongestStep = 0.005;  // seconds; the real server reads its socket this often

}  // namespace

SimulatedServices::SimulatedServices(uint64_t seed)
    : log_(std::make_shared<std::vector<std::string>>()), network_(std::make_shared<SimulatedNetwork>(seed)) {
  // The lambda shares ownership of the lines, so they last as long as any holder of this log.
  const OperatorLog log = [lines = log_](std::string_view line) { lines->emplace_back(line); };
  rooms_ = std::make_shared<SimulatedRooms>(network_, log);
  web_ = std::make_shared<SimulatedWeb>(network_, log);
  start();
}

void SimulatedServices::equip(Devices& devices) {
  const std::string address = fmt::format("machine {}", ++machines_);
  devices.transport = rooms_->makeTransport(address);
  devices.web = web_->makeDevice(address);
}

void SimulatedServices::unplug(const Devices& devices) { SimulatedRooms::unplug(*devices.transport); }

size_t SimulatedServices::bytesReceivedBy(const Devices& devices) {
  return SimulatedRooms::bytesReceivedBy(*devices.transport);
}

void SimulatedServices::advance(double seconds) {
  // Rounding up keeps each step within the limit: 0.016 s gives 4 steps of 0.004 s. Zero seconds
  // gives no steps, so the division below is never reached.
  const int steps = static_cast<int>(std::ceil(seconds / kLongestStep));
  for (int step = 0; step < steps; ++step) {
    network_->now += seconds / steps;
    rooms_->catchUp();
    web_->catchUp();
  }
}

void SimulatedServices::stop() {
  rooms_->stop();
  web_->stop();
}

void SimulatedServices::start() {
  rooms_->start();
  web_->start();
}

const std::vector<Mail>& SimulatedServices::mails() const { return web_->mails(); }

}  // namespace kelvard
