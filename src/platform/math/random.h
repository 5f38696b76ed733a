#pragma once

#include <cstdint>

#include "platform/math/rotation.h"

namespace kelvard {

/// A small generator that gives the same numbers for the same seed everywhere.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : state_(seed) {}

  uint64_t next();
  /// 0 up to, but not including, 1.
  float value() { return static_cast<float>(next() >> 40) * 0x1p-24f; }
  float range(float min, float max) { return min + (max - min) * value(); }
  /// `min` up to, but not including, `max`; `min` when the range is empty.
  int range(int min, int max);
  Vec3 inUnitSphere();
  Vec3 direction();

  /// Throws for an empty list.
  template <class List>
  auto& pick(List& list) {
    return list.at(range(0, static_cast<int>(list.size())));
  }

 private:
  uint64_t state_;
};

}  // namespace kelvard
