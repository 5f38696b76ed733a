#pragma once

#include <vector>

#include "platform/math/curve.h"

namespace kelvard {

template <class T>
class Type;

/// One gear of a car's box: the ratio that shapes its pull, its top speed, and the speed at which the automatic box
/// shifts up from it.
struct Gear {
  float maxRatio = 0;
  int maxSpeed = 0;                // km/h
  int targetSpeedForNextGear = 0;  // km/h
  Curve torqueCurve;               // torque factor by wheel speed in km/h

  /// Fills the three numbers.
  void SetGear(float ratio, int speed, int targetSpeed) {
    maxRatio = ratio;
    maxSpeed = speed;
    targetSpeedForNextGear = targetSpeed;
  }

  static void describe(Type<Gear>& type);
};

/// The ratios of a box of `count` gears, first gear first; all zero for a count outside 1..8.
float gearRatio(int count, int index);
/// A box of `count` gears spread over `maxSpeed` km/h, each shifting up at `threshold` (0..1) of its share.
std::vector<Gear> buildGears(float maxSpeed, float threshold, int count);
/// The pull of each gear by wheel speed: strong low down in first, rising to the ratio just before the shift in the
/// others, and fading past the gear's top speed.
Curve gearTorqueCurve(const Gear& gear, int index, int count);

}  // namespace kelvard
