#pragma once

#include "platform/physics/wheel_collider.h"
#include "platform/physics/world/body_motion.h"

namespace kelvard {

/// Works out what one wheel does to its body. Spring and grip are solved implicitly, as soft constraints that start
/// from the last answer; the grip hardens into plain static friction as the wheel comes to rest.
class Tyre {
 public:
  explicit Tyre(WheelCollider& wheel) : wheel_(&wheel) {}

  /// Whether a sleeping body has to wake: the motor pulls, or the brake has eased since the last call.
  bool demandsMotion();
  int subStepsAt(float speed) const;
  /// In place of a step, on a body that the simulation does not move.
  void rollAlong(const RigidBody& body, Vec3 velocity);

  void beginStep(const RigidBody& body, const BodyMotion& motion, float restingLoad, float subStep);
  void measureSlip(const BodyMotion& motion);
  void beginSubStep(BodyMotion& motion);
  void solve(BodyMotion& motion);
  void endSubStep(const BodyMotion& motion);

 private:
  /// One direction in which the ground pushes.
  struct Push {
    Vec3 direction;
    Vec3 point;
    float yield = 0;
    float impulse = 0;  // of one sub-step

    void aim(const BodyMotion& motion, Vec3 along, Vec3 at);
    float speed(const BodyMotion& motion) const { return dot(motion.velocityAt(point), direction); }
    /// As it would be without this push.
    float freeSpeed(const BodyMotion& motion) const { return speed(motion) - impulse * yield; }
    void set(BodyMotion& motion, float newImpulse);
  };

  /// The friction curve, straightened at the present slip.
  struct Grip {
    float give = 0;   // the sliding speed at which the force would equal the load
    float limit = 0;  // the greatest force, as a share of the load

    static Grip at(const WheelFrictionCurve& curve, float strain, float speedPerSlip);
    /// The impulse that opposes a sliding speed.
    float against(float sliding, float yield, float load) const;
  };

  void feelGround(const RigidBody& body);
  float inertia() const;
  void solveSpring(BodyMotion& motion);
  void solveRolling(BodyMotion& motion);

  WheelCollider* wheel_;  // the body collects its wheels anew when one goes
  Push support_, forward_, sideways_;
  Grip forwardGrip_, sidewaysGrip_;
  float restingLoad_ = 0;
  float subStep_ = 0;
  float freeSpin_ = 0;  // as the motor alone would leave it after this sub-step
  float lastBrake_ = 0;
};

}  // namespace kelvard
