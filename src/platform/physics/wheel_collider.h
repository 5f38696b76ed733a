#pragma once

#include <optional>

#include "platform/physics/collider.h"

namespace kelvard {

/// A tyre's grip by its slip, as a share of its load: it rises to the extremum and falls off to the asymptote.
struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  /// Multiplies the whole curve.
  float stiffness = 1;

  static void describe(Type<WheelFrictionCurve>& type);

  float evaluate(float slip) const;
};

struct WheelHit {
  Ref<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float force = 0;  // newtons of load
  /// About 1 when the wheel spins on the spot, -1 when it is dragged forward locked.
  float forwardSlip = 0;
  /// The slip angle in radians, positive when the wheel slides to its right.
  float sidewaysSlip = 0;
};

/// A sprung wheel of the rigid body above it. The object marks the hub at full compression, and the wheel hangs up to
/// `suspensionDistance` below. It has no volume: it feels the ground with a ray, and casts do not hit it.
/// Forward and sideways slip share one grip, so a locked or spinning wheel lets go sideways.
class WheelCollider final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  float radius = 0.4f;
  float mass = 20;            // kilograms; it only resists changes of spin
  float dampingRate = 0.25f;  // newton metres for each radian per second
  float suspensionDistance = 0.3f;
  float spring = 35000;  // newtons per metre
  float damper = 3500;   // newtons for each metre per second
  /// The compression, 0..1, at which it carries its even share of the body's weight.
  float targetPosition = 0.5f;
  /// How far above the ground the tyre's forces act. The nearer to the centre of mass, the less the body leans.
  float forceHeight = 0.1f;
  WheelFrictionCurve forwardFriction;
  WheelFrictionCurve sidewaysFriction{0.2f, 1, 0.5f, 0.75f};
  /// Sub-steps of a physics step, by the body's speed in metres per second. The body's first wheel decides.
  float speedThreshold = 10;
  int stepsBelowThreshold = 5;
  int stepsAboveThreshold = 5;

  float motorTorque = 0;  // newton metres; positive drives forward
  float brakeTorque = 0;  // newton metres
  float steerAngle = 0;   // degrees; positive turns right

  static void describe(Type<WheelCollider>& type);

  /// These tell of the last physics step.
  float rpm() const { return spin_ * 60 / (2 * kPi); }
  bool isGrounded() const { return hit_.has_value(); }
  const std::optional<WheelHit>& groundHit() const { return hit_; }
  /// 0 when it hangs free, 1 when it is pressed home.
  float compression() const;

  /// Where to show the wheel's model, in world space: sprung, steered and spun.
  Vec3 hubPosition() const;
  Quat hubRotation() const;

 private:
  friend class Tyre;

  void onEnable() override;
  void onDisable() override;
  void onReparented() override;
  void validate() const override;
  void tellBody();

  float spin_ = 0;         // radians per second
  float rolledAngle_ = 0;  // radians
  float drop_ = 0;         // metres that the hub hangs below the object
  std::optional<WheelHit> hit_;
  Ref<RigidBody> body_;
};

}  // namespace kelvard
