#pragma once

#include <deque>
#include <optional>

namespace kelvard {

/// Estimates the server's time from pings. All times are seconds; `now` is the client's own clock.
class ServerClock {
 public:
  /// A first guess, which is early by the way from the server.
  void start(double serverTime, double now);
  void addSample(double sentAt, double serverTime, double now);
  /// Once a frame, so that the time holds still within one.
  void advance(double now);
  /// True when it is time for another ping, which then counts as sent.
  bool takePingTurn(double now);

  double serverTime() const { return serverTime_; }
  double roundTrip() const { return roundTrip_; }

 private:
  struct Sample {
    double roundTrip;
    double offset;
  };

  std::deque<Sample> samples_;
  std::optional<double> offset_;
  double serverTime_ = 0;
  double roundTrip_ = 0;
  double nextPingAt_ = 0;
};

}  // namespace kelvard
