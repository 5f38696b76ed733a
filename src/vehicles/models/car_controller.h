#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/math/random.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/models/car_dents.h"
#include "vehicles/models/car_settings.h"
#include "vehicles/models/gear_table.h"

namespace kelvard {

class CarWheel;
class NetworkView;
class VehicleBehaviour;

enum class WheelType { FWD, RWD, AWD, BIASED };

/// Sub-steps that the wheel colliders take, by the car's speed.
struct ConfigureVehicleSubsteps {
  float speedThreshold = 10;  // metres per second
  int stepsBelowThreshold = 5;
  int stepsAboveThreshold = 5;

  static void describe(Type<ConfigureVehicleSubsteps>& type);
};

/// The driving physics of a car: engine, gear box and clutch, drive torque, brakes, steering, anti-roll bars and
/// downforce, turned from the driver's input. Only the copy that may be driven here reads input (`CheckControl`); in a
/// room the other copies keep the inputs that the vehicle's stream writes and only animate from them. It knows nothing
/// of matches: a `VehicleBehaviour` beside it, or a race, decides who drives.
class CarController final : public Component {
 public:
  // Links.
  Ref<RigidBody> rigid;
  bool isSleeping = false;
  bool externalController = false;  // driven by code rather than input
  Ref<SceneObject> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
  Ref<CarWheel> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
  std::vector<Ref<CarWheel>> allWheelColliders;  // every wheel under the car

  // Drive layout and state.
  WheelType wheelTypeChoise = WheelType::RWD;
  float biasedWheelTorque = 100;  // percent to the rear axle
  Ref<SceneObject> COM;           // the centre of mass
  bool canControl = true;
  bool engineRunning = false;
  bool semiAutomaticGear = false;
  bool canGoReverseNow = false;

  // Engine.
  std::vector<Curve> engineTorqueCurve;  // one for each gear
  float finalRatio = 3.23f;
  float engineTorque = 150;  // newton metres
  float brakeTorque = 2000;  // newton metres
  float minEngineRPM = 1000;
  float maxEngineRPM = 7000;
  float engineInertia = 1;
  bool useRevLimiter = true;
  bool useClutchMarginAtFirstGear = true;

  // Steering and stability.
  float steerAngle = 40;  // degrees; overwritten every step with the angle for the speed
  float highspeedsteerAngle = 3;
  float highspeedsteerAngleAtspeed = 200;  // km/h
  float steeringSensitivity = 5;
  float antiRollFrontHorizontal = 1000;  // newtons at full difference of travel
  float antiRollRearHorizontal = 1000;
  float antiRollVertical = 0;
  float downForce = 25;  // newtons for each km/h

  // Speed.
  float speed = 0;  // km/h
  float orgMaxSpeed = 0;
  float maxspeed = 220;  // km/h
  float resetTime = 0;
  float orgSteerAngle = 0;

  // Fuel.
  bool useFuelConsumption = false;
  float fuelTankCapacity = 60;
  float fuelTank = 60;
  float fuelConsumptionRate = 0.1f;

  // Engine heat, in degrees: it rises with the engine's speed, and the cooling water takes over past its threshold.
  bool useEngineHeat = false;
  float engineHeat = 15;
  float engineCoolingWaterThreshold = 60;
  float engineHeatRate = 1, engineCoolRate = 1;  // a second

  // Nitrous: the boost key doubles the drive while the bottle lasts; it refills once it has rested 3 s.
  bool useNOS = false;
  float NoS = 100;               // percent left
  float NoSConsumption = 25;     // percent a second
  float NoSRegenerateTime = 10;  // seconds since it was last used
  Ref<AudioSource> NOSSound;     // the hiss while it burns
  Ref<AudioSource> blowSound;    // the pop as it stops
  Asset<AudioClip> blowClip;

  // Gears.
  std::vector<Gear> gears;
  int totalGears = 6;
  int currentGear = 0;  // 0 is first
  float gearShiftingDelay = 0.35f;
  float gearShiftingThreshold = 0.75f;
  float clutchInertia = 0.25f;
  float orgGearShiftingThreshold = 0;
  bool changingGear = false;
  bool NGear = false;  // neutral held
  int direction = 1;   // 1 forward, -1 reverse, 0 neutral
  float launched = 0;  // 0..1
  bool autoGenerateGearCurves = true;

  // Sound.
  Ref<AudioSource> engineSound;  // loops; its pitch follows the engine speed
  Ref<AudioSource> brakeSound;
  Ref<AudioSource> crashSound;
  Asset<AudioClip> engineStartClip;
  std::vector<Asset<AudioClip>> crashClips;
  float minEngineSoundPitch = 0.75f;
  float maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f;
  float maxEngineSoundVolume = 0.85f;
  float brakeSoundVolume = 0;  // as the stream brings it, on the other clients

  // Inputs: as read, then as the wheels use them.
  float gasInput = 0, brakeInput = 0, steerInput = 0, clutchInput = 0, handbrakeInput = 0, boostInput = 0;
  float idleInput = 0, fuelInput = 0;
  bool cutGas = false;
  float _gasInput = 0, _brakeInput = 0, _boostInput = 0, _steerInput = 0, _fuelInput = 0;
  float rawEngineRPM = 0, engineRPM = 0;

  // Driving aids.
  bool ABS = true, TCS = true, ESP = true, steeringHelper = true, tractionHelper = true;
  float ABSThreshold = 0.35f, TCSThreshold = 0.5f, TCSStrength = 1, ESPThreshold = 0.25f, ESPStrength = 0.5f;
  float steerHelperLinearVelStrength = 0.1f, steerHelperAngularVelStrength = 0.1f, tractionHelperStrength = 0.1f;
  bool ABSAct = false, TCSAct = false, ESPAct = false, underSteering = false, overSteering = false;
  float angle = 0, angularVelo = 0, oldRotation = 0;
  float frontSlip = 0, rearSlip = 0;

  // Drift.
  bool driftingNow = false;
  float driftAngle = 0;
  bool applyCounterSteering = true;
  float counterSteeringFactor = 0.5f;

  // Crashes.
  float minimumCollisionForce = 5;  // metres per second
  // Dents.
  bool useDamage = true;
  CarDents::Settings damage;
  float damageMultiplier = 1;
  bool repairNow = false;  // eases the dents back out, then clears itself
  bool repaired = true;
  Vec3 localVector;  // the last crash's push, in the car's own space

  ConfigureVehicleSubsteps configureVehicleSubsteps;
  CarSettings settings;

  Ref<VehicleBehaviour> vehicleBehaviour;

  static void describe(Type<CarController>& type);

  void StartEngine();
  /// True starts at once; false runs the starter first.
  void StartEngine(bool instantStart);
  void KillEngine();
  void KillOrStartEngine();
  void SetEngine(bool state);
  void SetCanControl(bool state) { canControl = state; }
  void CheckControl();
  void GearShiftUp();
  void GearShiftDown();
  /// Rebuilds the gear table for `totalGears`, `maxspeed` and `gearShiftingThreshold`.
  void CreateGears();

  /// Whether this copy computes the engine from its own body.
  bool runsEngine() const;
  /// Whether this copy is the one that drives in a room, or there is no room.
  bool drivesHere() const;
  float counterSteerInput() const { return applyCounterSteering ? driftAngle * counterSteeringFactor : 0; }

 private:
  void onWake() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Collision& collision) override;

  void readInput();
  void deriveInputs();
  void engine();
  void gearBox();
  void clutch();
  void antiRoll();
  void driftDetection();
  void aids();
  void audio();
  void autoReset();
  void nitrous(float step);
  void heat(float step);
  void shift(int gear);
  TimedSequence changeGear(int gear);
  TimedSequence startEngineSequence();
  Ref<NetworkView> ownView() const;
  void CrashCollisionSound();
  float forwardVelocity() const;

  void dent(const Collision& collision);

  CarDents dents_;
  Random crashPick_;  // apart from `dice()`, so that a crash's sound never changes how a match goes
};

}  // namespace kelvard
