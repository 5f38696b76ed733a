/*
 * Turns the driving state into what is seen, once a frame, without feeding anything back into the
 * driving. Key presses only flip lamp states; the lights themselves are switched later from those
 * states and the indicator timer. The lean needs the velocity of the frame before, which is stored
 * as its last step.
 */
#include <algorithm>
#include <cmath>

#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"

// What the car shows of its driving: lamps and indicators, the steering wheel in the cab, the body leaning on its
// springs, and the exhaust's smoke and flame.

namespace kelvard {

void CarController::switchLamps() {
  if (TouchInput::wasPressed(settings.lowBeamHeadlightsKB)) lowBeamHeadLightsOn = !lowBeamHeadLightsOn;
  highBeamHeadLightsOn = TouchInput::isHeld(settings.highBeamHeadlightsKB);
  const auto toggle = [&](Key key, IndicatorsOn side) {
    if (!TouchInput::wasPressed(key)) return;
    // Pressing the side already on turns it off, and another side replaces it. The timer restarts
    // so that the lamps light at once.
    indicatorsOn = indicatorsOn == side ? IndicatorsOn::Off : side;
    indicatorTimer = 0;
  };
  toggle(settings.rightIndicatorKB, IndicatorsOn::Right);
  toggle(settings.leftIndicatorKB, IndicatorsOn::Left);
  toggle(settings.hazardIndicatorKB, IndicatorsOn::All);
}

void CarController::visuals() {
  showLamps();
  turnSteeringWheel();
  leanBody();
  showExhaust();
}

void CarController::showLamps() {
  // Lit for the first half of each whole count: 2.3 is lit, 2.7 is dark.
  const bool blink = std::fmod(indicatorTimer, 1.0f) < 0.5f;
  const auto shine = [](const std::vector<Ref<Light>>& lights, bool on) {
    for (const Ref<Light>& light : lights) {
      if (light && light->isEnabled() != on) light->setEnabled(on);
    }
  };
  shine(lowBeamLights, lowBeamHeadLightsOn);
  shine(highBeamLights, highBeamHeadLightsOn);
  shine(leftIndicatorLights, blink && (indicatorsOn == IndicatorsOn::Left || indicatorsOn == IndicatorsOn::All));
  shine(rightIndicatorLights, blink && (indicatorsOn == IndicatorsOn::Right || indicatorsOn == IndicatorsOn::All));
}

void CarController::turnSteeringWheel() {
  if (!SteeringWheel || !FrontLeftWheelCollider || !FrontLeftWheelCollider->wheelCollider) return;
  const float turn = FrontLeftWheelCollider->wheelCollider->steerAngle * steeringWheelAngleMultiplier;
  const Vec3 axis = steeringWheelRotateAround == SteeringWheelAxis::XAxis   ? Vec3(1, 0, 0)
                    : steeringWheelRotateAround == SteeringWheelAxis::YAxis ? Vec3(0, 1, 0)
                                                                            : Vec3(0, 0, 1);
  // Built from the resting rotation each time, so turns don't pile up from frame to frame.
  SteeringWheel->setLocalRotation(orgSteeringWheelRot * rotationAbout(axis, -turn));
}

// The body sits back as the car pulls away, dips as it brakes and leans out of a turn.
void CarController::leanBody() {
  if (chassis && frameTime() > 0) {
    const Vec3 acceleration = object().directionToLocal(rigid->velocity() - lastVelocity_) / frameTime();
    // The lean reaches its limit at an acceleration of 10: with a limit of 4, pulling away at 5
    // gives -2.
    const float pitch =
        std::clamp(-acceleration.z * chassisVerticalLean / 10, -chassisVerticalLean, chassisVerticalLean);
    const float roll = std::clamp(-rigid->angularVelocity().y * speed / 100 * chassisHorizontalLean,
                                  -chassisHorizontalLean, chassisHorizontalLean);
    const Vec3 lean = toEuler(chassis->localRotation());
    const float ease = clamp01(5 * frameTime());
    // An angle read back as 358 becomes -2 here, so the body eases the short way and not through a
    // full turn.
    chassis->setLocalRotation(fromEuler(lerp(std::remainder(lean.x, 360.0f), pitch, ease), 0,
                                        lerp(std::remainder(lean.z, 360.0f), roll, ease)));
  }
  // Stored even without a chassis or frame time, and only after the lean has used the old value.
  lastVelocity_ = rigid->velocity();
}

void CarController::showExhaust() {
  const bool flame = useExhaustFlame && engineRunning &&
                     (cutGas || _boostInput > 0 || (changingGear && engineRPM > 0.6f * maxEngineRPM));
  for (const Ref<ParticleSystem>& emitter : exhaustFlames) {
    if (emitter) emitter->emitting = flame;
  }
  for (const Ref<ParticleSystem>& emitter : exhaustSmokes) {
    if (!emitter) continue;
    emitter->emitting = engineRunning;
    // Smoke runs from 6 to 36. Gas counts as at least 0.2, so half revs with the pedal up still
    // give 9.
    emitter->rate = 6 + 30 * clamp01(engineRPM / maxEngineRPM) * std::max(_gasInput, 0.2f);
  }
}

}  // namespace kelvard
