#pragma once

#include "platform/scene/type.h"

namespace kelvard {

class CarController;

/// On race cars: a slide entered fast sheds speed as its tyres scrub sideways, so that a handbrake flick at a fast
/// car's pace slows to a pace at which the tyres can carry it round the bend, where on grip alone it would run wide.
/// A slide at a drift's own pace is left to the tyres.
class DriftAssist final : public Component {
 public:
  float scrub = 6;       // metres a second squared of slowing, fully sideways
  float from = 50;       // km/h below which a slide is left alone
  float fullAt = 80;     // km/h at and above which it scrubs fully
  float leastAngle = 8;  // degrees of slide below which it does nothing

  static void describe(Type<DriftAssist>& type);

 private:
  void onPhysicsStep() override;
};

}  // namespace kelvard
