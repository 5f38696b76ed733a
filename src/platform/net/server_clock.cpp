#include "platform/net/server_clock.h"

#include <algorithm>
#include <vector>

namespace kelvard {
namespace {

constexpr size_t kKeptSamples = 16;
constexpr double kFirstPingInterval = 0.1;  // until there are enough samples
constexpr double kPingInterval = 1;

}  // namespace

void ServerClock::start(double serverTime, double now) {
  if (!offset_) offset_ = serverTime - now;
}

/// The quicker half of the samples has waited least in queues, so its two ways are the most alike.
void ServerClock::addSample(double sentAt, double serverTime, double now) {
  if (sentAt > now) return;
  samples_.push_back({now - sentAt, serverTime - (sentAt + now) / 2});
  if (samples_.size() > kKeptSamples) samples_.pop_front();

  std::vector<Sample> quickest(samples_.begin(), samples_.end());
  std::ranges::sort(quickest, {}, &Sample::roundTrip);
  roundTrip_ = quickest[quickest.size() / 2].roundTrip;
  quickest.resize((quickest.size() + 1) / 2);
  double sum = 0;
  for (const Sample& sample : quickest) sum += sample.offset;
  offset_ = sum / static_cast<double>(quickest.size());
}

void ServerClock::advance(double now) {
  if (offset_) serverTime_ = std::max(serverTime_, now + *offset_);
}

bool ServerClock::takePingTurn(double now) {
  if (!offset_ || now < nextPingAt_) return false;
  nextPingAt_ = now + (samples_.size() < kKeptSamples ? kFirstPingInterval : kPingInterval);
  return true;
}

}  // namespace kelvard
