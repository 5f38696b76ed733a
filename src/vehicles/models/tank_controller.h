#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/math/curve.h"
#include "platform/math/random.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/event.h"
#include "vehicles/models/car_settings.h"

namespace kelvard {

class TankController;
class VehicleBehaviour;

/// The keys, limits and grounds that every tank shares; a designer tunes them for all tanks at once.
struct TankSettings {
  Axis gasInput = Axis::Vertical;
  Axis steerInput = Axis::Horizontal;
  Key startEngineKB = Key::I;
  Key headlightsKB = Key::L;
  // The main gun's, for a tank that carries a `TankCannon`.
  Key fireKB = Key::Mouse0;
  Key changeAmmunation = Key::Q;
  Axis mainGunXInput = Axis::MouseX, mainGunYInput = Axis::MouseY;
  float maxAngularVelocity = 2;  // radians a second
  /// A tank without a seat (the yard's) has its engine started as it wakes.
  bool runEngineAtAwake = false;
  /// How the tracks hold on each kind of ground, as shares of each wheel's own grip.
  GroundMaterials grounds;

  static void describe(Type<TankSettings>& type);
};

/// One road wheel of a tank: it takes its side's torque, and its model follows the suspension and the track.
class TankWheel final : public Component {
 public:
  Ref<RigidBody> rigid;
  Ref<TankController> tankController;
  Ref<WheelCollider> wheelCollider;
  Ref<SceneObject> wheelModel;
  float wheelRotation = 0;  // degrees of the visual spin; streamed
  float wheelRPMToSpeed = 0;
  /// The grip that the collider woke with; each ground scales its stiffness from these.
  WheelFrictionCurve forwardFrictionCurve, sidewaysFrictionCurve;
  float orgForwardStiffness = 1, orgSidewaysStiffness = 1;
  int groundIndex = 0;  // into the tank's ground table

  static void describe(Type<TankWheel>& type);

  /// Nothing beyond the tank's top speed, and nothing while the wheel is off the ground.
  void ApplyMotorTorque(float torque);
  void ApplyBrakeTorque(float torque);

 private:
  void onWake() override;
  void onPhysicsStep() override;
  void onFrame() override;

  void grip();
  void followSuspension();
};

/// A tracked drive on wheel colliders: forward and turning become opposite torques on the two sides, and a yaw torque
/// helps it turn on the spot. Only the driving copy reads input; the others animate from the stream.
class TankController final : public Component {
 public:
  /// Which texture axis a track's links run along.
  enum class Direction { verticle, horizontal };

  /// Raised with the tank as it first runs, and whenever it is switched on again.
  static inline Event OnTankSpawned;

  Ref<RigidBody> rigid;
  bool canControl = true;
  bool engineRunning = false;
  bool engineStarting = false;
  bool externalController = false;
  bool canGoReverseNow = false;
  float reverseDelay = 0;
  std::vector<Ref<TankWheel>> allWheelColliders, wheelColliders_L, wheelColliders_R;
  float averageWheelColliderRPM_L = 0, averageWheelColliderRPM_R = 0;
  // The idlers and sprockets, which spin with the track but carry no weight.
  std::vector<Ref<SceneObject>> uselessGearTransform_L, uselessGearTransform_R;
  float uselessGearRadius = 0.3f;  // metres
  // The track's run under each road wheel, in the order of the side's wheels: it rises and falls with them.
  std::vector<Ref<SceneObject>> trackBoneTransform_L, trackBoneTransform_R;
  float trackOffset = 0.025f;  // metres from a wheel's lowest point up to the middle of the track under it
  Ref<MeshRenderer> leftTrackMesh, rightTrackMesh;
  float trackScrollSpeedMultiplier = 1;
  Direction m_trackMovingDirection = Direction::horizontal;
  Ref<SceneObject> COM;
  Curve engineTorqueCurve{{{0, 1}, {60, 0}}};
  float engineTorque = 15000, brakeTorque = 15000;  // newton metres for each wheel
  float minEngineRPM = 600, maxEngineRPM = 5000;
  float maxSpeed = 60, orgMaxSpeed = 0;  // km/h
  float steerTorque = 5;                 // radians per second squared at full turn
  float speed = 0, engineRPM = 0;
  float gasInput = 0, brakeInput = 0, steerInput = 0, fuelInput = 1;
  int direction = 1;
  // Made as the tank wakes, from their clips.
  Ref<AudioSource> engineRunningAudio, engineIdleAudio, brakeAudio;
  Asset<AudioClip> engineRunningAudioClip, engineIdleAudioClip, brakeAudioClip, engineStartUpAudioClip;
  float minEngineSoundPitch = 0.5f, maxEngineSoundPitch = 1.15f;
  float minEngineSoundVolume = 0.05f, maxEngineSoundVolume = 0.85f, maxBrakeSoundVolume = 0.35f;
  float BrakeSoundVol = 0;  // streamed
  bool headLightsOn = false;
  Ref<SceneObject> headLights;  // shown while they are on
  Ref<VehicleBehaviour> vehicleBehaviour;
  TankSettings settings;

  static void describe(Type<TankController>& type);

  void StartEngine();
  void KillEngine() { engineRunning = false; }
  void SetEngine(bool state);
  void SetCanControl(bool state) { canControl = state; }
  void CheckControl();
  bool drivesHere() const;
  float throttle() const;

 private:
  void onWake() override;
  void onEnable() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPhysicsStep() override;

  void readInput();
  void animateTracks();
  void spinGears();
  void drive();
  void sounds();
  TimedSequence StartEngineDelayed();

  /// The engine's flutter, apart from `dice()`, so that a parked tank never changes how a match goes.
  Random flutter_;
  int64_t firstFrame_ = 0;  // the frame it woke in; a switch-on after it is a new spawn
};

}  // namespace kelvard
