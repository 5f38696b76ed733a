/*
 * Draws each packet's fate from the seeded generator, so the order of calls decides the outcome.
 */
#include "local_services/simulated_network.h"

#include <algorithm>
#include <cmath>

namespace kelvard {

bool SimulatedNetwork::losesPacket() { return fraction() < conditions.loss; }

double SimulatedNetwork::travelTime() {
  return std::max(conditions.delay + (2 * fraction() - 1) * conditions.jitter, 0.0);
}

double SimulatedNetwork::reliableTravelTime(double patience) {
  // At the default delay of 0.01 without jitter, a lost try costs 0.05 s.
  const double retryAfter = 2 * (conditions.delay + conditions.jitter) + 0.03;
  for (double waited = 0; waited < patience; waited += retryAfter) {
    if (!losesPacket()) return waited + travelTime();
  }
  return INFINITY;
}

}  // namespace kelvard
