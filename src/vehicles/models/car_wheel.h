#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"

namespace kelvard {

class CarController;
class SkidmarksManager;

/// One wheel of a `CarController`, on the object with the wheel collider: applies the drive, brake and steering that
/// the controller asks for, grips by the ground under it, measures its slip, and leaves skid marks and skid sound.
/// In a room only the driving copy measures and lays marks; the others sound from the streamed values.
class CarWheel final : public Component {
 public:
  Ref<CarController> carController;
  Ref<RigidBody> rigid;
  Ref<WheelCollider> wheelCollider;
  Ref<SceneObject> wheelModel;  // the visual wheel; the controller sets it
  float wheelRotation = 0;      // degrees of the visual spin
  float camber = 0;
  float wheelRPMToSpeed = 0;  // km/h at the rim, roughly
  Ref<SkidmarksManager> skidmarksManager;
  int lastSkidmark = -1;  // this wheel's previous mark, -1 when the trail is broken
  float wheelSlipAmountForward = 0, wheelSlipAmountSideways = 0;
  float totalSlip = 0;  // eased
  /// The tyre's grip as the car's behaviour shapes it; the ground sets the stiffness of each step.
  WheelFrictionCurve forwardFrictionCurve, sidewaysFrictionCurve;
  Ref<AudioSource> audioSource;
  Asset<AudioClip> audioClip;  // of the ground under it
  float audioVolume = 0;
  int groundIndex = 0;
  float tractionHelpedSidewaysStiffness = 1;
  // How far the drift model of the tyres may take their grip.
  float minForwardStiffness = 0.75f, maxForwardStiffness = 1;
  float minSidewaysStiffness = 0.75f, maxSidewaysStiffness = 1;
  Ref<SceneObject> pivot;  // carries the wheel's model
  float compression = 0;
  bool canSteer = false;
  float steeringMultiplier = 1;
  bool totalSlipGreaterThanPhysicsFrictions = false;   // streamed
  float sourceVolume = 0;                              // of the skid sound; streamed
  std::vector<Ref<ParticleSystem>> allWheelParticles;  // one for each ground, at the tyre's foot

  static void describe(Type<CarWheel>& type);

  void AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex, int ground);
  void NetAddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex, int ground);
  /// A section that the car's owner laid; `continues` joins it to the last one that the owner told of.
  void AddOwnersSkidMark(Vec3 pos, Vec3 normal, float intensity, bool continues, int ground);
  void ApplyMotorTorque(float torque);
  void ApplyBrakeTorque(float torque);
  /// Takes the tyre curves of the car's behaviour, or keeps those it has without one.
  void takeBehavior();
  bool isFront() const;
  bool isRear() const;
  /// The wheel's ground entry's skid threshold.
  float groundSlip() const;

 private:
  int ownersSkidmark_ = -1;  // on another's car: the last section of the trail that its owner tells of

  void onWake() override;
  void onFirstFrame() override;
  void onPhysicsStep() override;
  void onFrame() override;

  void frictions();
  void driftFrictions();
  void slipAndMarks();
  void skidAudio();
  void smoke();
  void drive();
  void steer();
  void brake();
  void alignModel();
  /// Whether this copy measures slip itself rather than follow the stream.
  bool measuresHere() const;
};

}  // namespace kelvard
