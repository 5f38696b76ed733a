#pragma once

#include <cstdint>
#include <random>

namespace kelvard {

struct NetworkConditions {
  double delay = 0.01;  // seconds, one way
  double jitter = 0;    // seconds either side of that
  double loss = 0;      // 0..1
};

/// The virtual clock, and the fate of each packet.
class SimulatedNetwork {
 public:
  explicit SimulatedNetwork(uint64_t seed) : random_(seed) {}

  NetworkConditions conditions;
  double now = 0;

  bool losesPacket();
  double travelTime();
  /// With a wait and a new try for each loss; infinite if none gets through within `patience` seconds.
  double reliableTravelTime(double patience);

 private:
  double fraction() { return static_cast<double>(random_() >> 11) * 0x1p-53; }

  std::mt19937_64 random_;
};

}  // namespace kelvard
