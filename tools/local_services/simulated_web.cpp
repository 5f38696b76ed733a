/*
 * Carries web calls to an account service and back in virtual time. A device's `start` queues a
 * trip by its time of arrival, `catchUp` answers the trips that have arrived and sets when they
 * are back, and the device's `poll` completes the exchange. Queue and device share the trip, which
 * is how the answer gets from one to the other.
 */
#include "local_services/simulated_web.h"

#include <cmath>

namespace kelvard {
namespace {

/// Empty if it is no web address.
std::string pathOf(const std::string& url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) return {};
  const size_t start = url.find('/', url.find("//") + 2);
  return start == std::string::npos ? "/" : url.substr(start);
}

}  // namespace

struct SimulatedWeb::Trip {
  WebCall call;
  double deadline = 0;
  // Infinite until the call is answered, so that until then the deadline alone decides when `poll`
  // ends the exchange.
  double backAt = INFINITY;
  std::optional<WebAnswer> answer;  // none if nothing was listening
};

class SimulatedWeb::Device final : public WebDevice {
 public:
  Device(std::shared_ptr<SimulatedWeb> web, std::string address)
      : web_(std::move(web)), network_(*web_->network_), address_(std::move(address)) {}

  void start(std::shared_ptr<WebExchange> exchange) override {
    WebCall call{exchange->form.has_value(), pathOf(exchange->url), {}, session_, address_};
    for (const FormField& field : exchange->form.value_or(std::vector<FormField>())) {
      call.fields.emplace(field.name, field.value);
    }
    const auto trip = std::make_shared<Trip>(std::move(call), network_.now + kWebTimeLimit);
    const double way = network_.reliableTravelTime(kWebTimeLimit);
    // A call with no finite travel time is never queued, but stays under way below, so it ends as
    // a timeout.
    if (std::isfinite(way)) web_->incoming_.emplace(network_.now + way, trip);
    underWay_.emplace_back(std::move(exchange), trip);
  }

  void poll() override {
    for (const auto& [exchange, trip] : underWay_) {
      if (network_.now >= std::min(trip->backAt, trip->deadline)) finish(*exchange, *trip);
    }
    // Erased only after the loop, since erasing inside it would invalidate the iteration.
    std::erase_if(underWay_, [](const auto& entry) { return entry.first->isDone; });
  }

 private:
  void finish(WebExchange& exchange, const Trip& trip) {
    exchange.isDone = true;
    // The two times are compared with each other, not with the clock, so a late answer is a
    // timeout even if `poll` runs after both. An answer due exactly at the deadline still counts.
    if (trip.backAt > trip.deadline) {
      exchange.transportError = "Timeout was reached";
    } else if (!trip.answer) {
      exchange.transportError = "Couldn't connect to server";
    } else {
      exchange.status = trip.answer->status;
      exchange.text = trip.answer->text;
      // An answer without a session leaves the device's current one in place for its next calls.
      if (!trip.answer->session.empty()) session_ = trip.answer->session;
    }
  }

  std::shared_ptr<SimulatedWeb> web_;
  SimulatedNetwork& network_;
  std::string address_;
  std::string session_;
  std::vector<std::pair<std::shared_ptr<WebExchange>, std::shared_ptr<Trip>>> underWay_;
};

SimulatedWeb::SimulatedWeb(std::shared_ptr<SimulatedNetwork> network, OperatorLog log)
    : network_(std::move(network)), log_(std::move(log)) {}

std::shared_ptr<WebDevice> SimulatedWeb::makeDevice(std::string clientAddress) {
  return std::make_shared<Device>(shared_from_this(), std::move(clientAddress));
}

void SimulatedWeb::start() {
  if (service_) return;
  service_.emplace(database_,
                   AccountService::Options{.hashing = PasswordHasher::Effort::Token,
                                           .sendMail = [this](Mail mail) { mails_.push_back(std::move(mail)); },
                                           .publicUrl = "http://simulated",
                                           .log = log_});
}

void SimulatedWeb::catchUp() {
  while (!incoming_.empty() && incoming_.begin()->first <= network_->now) {
    // The queue gives up its share here; this pointer keeps the trip alive even if the device has
    // gone.
    const std::shared_ptr<Trip> trip = incoming_.extract(incoming_.begin()).mapped();
    trip->call.now = network_->now;
    // With no service running, or no usable path, the answer stays unset and the device reports a
    // failed connection once the trip is back.
    if (service_ && !trip->call.path.empty()) trip->answer = service_->answer(trip->call);
    trip->backAt = network_->now + network_->reliableTravelTime(kWebTimeLimit);
  }
}

}  // namespace kelvard
