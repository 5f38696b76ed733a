/*
 * Works out a car's gears from a top speed, a shift threshold and a gear count. buildGears takes
 * the ratios from a fixed table, spreads the speeds evenly, then calls gearTorqueCurve, which
 * reads the numbers just stored in the gear. A count above 8 still yields gears, but with zero
 * ratios.
 */
#include "vehicles/models/gear_table.h"

#include <array>

#include "platform/math/scalar.h"
#include "platform/scene/type.h"

namespace kelvard {

void Gear::describe(Type<Gear>& type) {
  type.field("maxRatio", &Gear::maxRatio)
      .field("maxSpeed", &Gear::maxSpeed)
      .field("targetSpeedForNextGear", &Gear::targetSpeedForNextGear)
      .field("torqueCurve", &Gear::torqueCurve);
}

float gearRatio(int count, int index) {
  // A box of one or two gears drives too: with no ratio its car would never move off, and the stunt tuning's light
  // car has two.
  static constexpr std::array<std::array<float, 8>, 8> kRatios{{
      {1.5f},
      {2.0f, 1.0f},
      {2.0f, 1.5f, 1.0f},
      {2.86f, 1.62f, 1.0f, 0.72f},
      {4.23f, 2.52f, 1.66f, 1.22f, 1.0f},
      {4.35f, 2.5f, 1.66f, 1.23f, 1.0f, 0.85f},
      {4.5f, 2.5f, 1.66f, 1.23f, 1.0f, 0.9f, 0.8f},
      {4.6f, 2.5f, 1.86f, 1.43f, 1.23f, 1.05f, 0.9f, 0.72f},
  }};
  if (count < 1 || count > 8 || index < 0 || index >= count) return 0;
  return kRatios[count - 1][index];
}

std::vector<Gear> buildGears(float maxSpeed, float threshold, int count) {
  std::vector<Gear> gears(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    // With 200 km/h, a threshold of 0.5 and four gears, the second gear's share is 0.5, so it tops
    // out at 100 and shifts at 50.
    const float share = static_cast<float>(i + 1) / static_cast<float>(count);
    gears[i].SetGear(gearRatio(count, i), static_cast<int>(maxSpeed * share),
                     static_cast<int>(maxSpeed * clamp01(threshold) * clamp01(share)));
    gears[i].torqueCurve = gearTorqueCurve(gears[i], i, count);
  }
  return gears;
}

Curve gearTorqueCurve(const Gear& gear, int index, int count) {
  const auto fade = [](float t) { return 1 - 0.95f * clamp01(t); };
  const float r = gear.maxRatio;
  const auto target = static_cast<float>(gear.targetSpeedForNextGear);
  // Keeps the last key above the shift key when a threshold of 1 makes the two speeds equal.
  const auto top = static_cast<float>(std::max(gear.maxSpeed, gear.targetSpeedForNextGear + 1));
  const float n = static_cast<float>(count);
  if (index == 0) return Curve{{{0, r}, {target, r / 1.25f}, {top, fade(1 / n)}}};
  // The third of four gears ends at 1 - 0.95 * 0.75 = 0.2875, the last one at 0.05.
  const float end = fade(static_cast<float>(index + 1) / n);
  return Curve{{{0, end}, {target / 3, r / 1.1f}, {target, r}, {top, end}}};
}

}  // namespace kelvard
