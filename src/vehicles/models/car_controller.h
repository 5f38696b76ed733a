#pragma once

#include <functional>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/math/random.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/scene/layers.h"
#include "platform/scene/static.h"
#include "vehicles/models/car_dents.h"
#include "vehicles/models/car_settings.h"
#include "vehicles/models/gear_table.h"

namespace kelvard {

class CarWheel;
class NetworkView;
class VehicleBehaviour;

enum class WheelType { FWD, RWD, AWD, BIASED };
/// How many engine loops the engine sound is mixed from, each with its quieter "off throttle" twin.
enum class AudioType { OneSource, TwoSource, ThreeSource, Off };
enum class IndicatorsOn { Off, Right, Left, All };
enum class SteeringWheelAxis { XAxis, YAxis, ZAxis };

/// Something that every car tells whoever listens, such as a camera or a scoreboard. A listener lives as long as its
/// owner.
template <class... Args>
class CarEvent {
 public:
  void listen(Component& owner, std::function<void(Args...)> body) { listeners_.push_back({&owner, std::move(body)}); }
  bool hasListeners() const {
    return std::ranges::any_of(listeners_, [](const Listener& listener) { return bool(listener.owner); });
  }
  void raise(Args... args) {
    std::erase_if(listeners_, [](const Listener& listener) { return !listener.owner; });
    for (const Listener& listener : std::vector(listeners_)) {
      if (listener.owner) listener.body(args...);
    }
  }

 private:
  struct Listener {
    Ref<Component> owner;
    std::function<void(Args...)> body;
  };
  std::vector<Listener> listeners_;
};

/// The engine loops' volumes for an engine speed, before the throttle splits each between its on and off loop.
struct EngineLayers {
  float low = 0, medium = 0, high = 0;

  /// At `rpm` of `maxRpm`, each at most `volume`.
  static EngineLayers at(float rpm, float maxRpm, float volume);
};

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
///
/// Sources: car_controller.cpp (set-up, control, inputs, the step), car_engine.cpp (engine, gear box, clutch),
/// car_aids.cpp, car_sound.cpp, car_looks.cpp (lamps, indicators, body), car_crashes.cpp.
class CarController final : public Component {
 public:
  // Links.
  Ref<RigidBody> rigid;
  bool isSleeping = false;
  bool externalController = false;  // driven by code rather than input
  Ref<SceneObject> FrontLeftWheelTransform, FrontRightWheelTransform, RearLeftWheelTransform, RearRightWheelTransform;
  Ref<CarWheel> FrontLeftWheelCollider, FrontRightWheelCollider, RearLeftWheelCollider, RearRightWheelCollider;
  std::vector<Ref<CarWheel>> allWheelColliders;  // every wheel under the car
  /// A truck's second rear axle: braked and steered like the rear wheels, and driven unless told otherwise.
  std::vector<Ref<SceneObject>> ExtraRearWheelsTransform;
  std::vector<Ref<CarWheel>> ExtraRearWheelsCollider;
  bool applyEngineTorqueToExtraRearWheelColliders = true;

  // The steering wheel in the cab turns with the front wheels, `steeringWheelAngleMultiplier` times as far.
  Ref<SceneObject> SteeringWheel;
  Quat orgSteeringWheelRot;
  SteeringWheelAxis steeringWheelRotateAround = SteeringWheelAxis::ZAxis;
  float steeringWheelAngleMultiplier = 3;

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
  /// The exhaust spits flame as the rev limiter cuts in, on a shift at high revs and while the nitrous burns.
  bool useExhaustFlame = true;
  std::vector<Ref<ParticleSystem>> exhaustFlames;
  std::vector<Ref<ParticleSystem>> exhaustSmokes;  // grey while the engine runs, darker under load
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
  Ref<AudioSource> blowSound;    // the pop as it stops, and the turbo's as it blows off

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
  /// Without it, each gear keeps the speed to shift up at that the car was given, and only its other numbers are made.
  bool autoGenerateTargetSpeedsForChangingGear = true;

  // Sound. The engine is mixed from up to three loops by engine speed, each heard on the throttle and, as its
  // "off" twin, off it; an idle loop fades out as the engine speeds up. A loop without a source is made from its clip.
  AudioType audioType = AudioType::OneSource;
  bool autoCreateEngineOffSounds = true;  // an off twin that has no clip of its own plays its loop's clip
  Asset<AudioClip> engineClipHigh, engineClipMed, engineClipLow, engineClipIdle;
  Asset<AudioClip> engineClipHighOff, engineClipMedOff, engineClipLowOff;
  Ref<AudioSource> engineSoundHigh, engineSoundMed, engineSoundLow, engineSoundIdle;
  Ref<AudioSource> engineSoundHighOff, engineSoundMedOff, engineSoundLowOff;
  Ref<AudioSource> engineStartSound;
  Ref<AudioSource> gearShiftingSound;  // the last shift's
  Ref<AudioSource> reversingSound, windSound, brakeSound, turboSound;
  Ref<AudioSource> crashSound;  // the last crash's
  Ref<SceneObject> allAudioSources;
  Asset<AudioClip> engineStartClip;
  float minEngineSoundPitch = 0.75f;
  float maxEngineSoundPitch = 1.75f;
  float minEngineSoundVolume = 0.05f;
  float maxEngineSoundVolume = 0.85f;
  float idleEngineSoundVolume = 0.85f;
  float brakeSoundVolume = 0;  // as the stream brings it, on the other clients

  // Turbo: a whistle that spools up with throttle and revs, and blows off as it drops. Sound only.
  bool useTurbo = false;
  float turboBoost = 0;  // 0..30

  // Inputs: as read, then as the wheels use them.
  float gasInput = 0, brakeInput = 0, steerInput = 0, clutchInput = 0, handbrakeInput = 0, boostInput = 0;
  float idleInput = 0, fuelInput = 0;
  bool cutGas = false;
  bool permanentGas = false;  // full throttle whatever the input, for a test or a demonstration
  float _gasInput = 0, _brakeInput = 0, _boostInput = 0, _steerInput = 0, _fuelInput = 0, _counterSteerInput = 0;
  float rawEngineRPM = 0, engineRPM = 0;

  // Driving aids.
  bool ABS = true, TCS = true, ESP = true, steeringHelper = true, tractionHelper = true;
  float ABSThreshold = 0.35f, TCSThreshold = 0.5f, TCSStrength = 1, ESPThreshold = 0.25f, ESPStrength = 0.5f;
  float steerHelperLinearVelStrength = 0.1f, steerHelperAngularVelStrength = 0.1f, tractionHelperStrength = 0.1f;
  bool angularDragHelper = false;
  float angularDragHelperStrength = 0.1f;
  bool ABSAct = false, TCSAct = false, ESPAct = false, underSteering = false, overSteering = false;
  Ref<SceneObject> steeringDirection, velocityDirection;  // made by the steering aid
  float velocityAngle = 0, angle = 0, angularVelo = 0, oldRotation = 0;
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

  // Lights: the low beam toggles, the high beam shines while held, the indicators blink once a second.
  Ref<SceneObject> chassis;  // the body's model, which leans with the car's turning and pitching
  float chassisVerticalLean = 4, chassisHorizontalLean = 4;
  bool lowBeamHeadLightsOn = false, highBeamHeadLightsOn = false;
  IndicatorsOn indicatorsOn = IndicatorsOn::Off;
  float indicatorTimer = 0;
  std::vector<Ref<Light>> lowBeamLights, highBeamLights, leftIndicatorLights, rightIndicatorLights;

  // Contact sparks, at the first point of a crash.
  LayerMask damageFilter = kAllLayers;  // what dents the car and throws sparks
  int maximumContactSparkle = 5;
  std::vector<Ref<ParticleSystem>> contactSparkeList;
  Quat rot;  // turns a dent's push

  ConfigureVehicleSubsteps configureVehicleSubsteps;
  CarSettings settings;

  Ref<VehicleBehaviour> vehicleBehaviour;
  Ref<NetworkView> networkView;

  /// A car is switched on; a car is gone; a car that the player drives crashes.
  static inline Static<CarEvent<CarController&>> OnCarPlayerSpawned;
  static inline Static<CarEvent<CarController&>> OnCarPlayerDestroyed;
  static inline Static<CarEvent<CarController&, const Collision&>> OnCarPlayerCollision;

  static void describe(Type<CarController>& type);

  void StartEngine();
  /// True starts at once; false runs the starter first.
  void StartEngine(bool instantStart);
  void KillEngine();
  void KillOrStartEngine();
  void SetEngine(bool state);
  void SetCanControl(bool state) { canControl = state; }
  void CheckControl();
  /// Takes the selected behaviour's switches and holds the tuning to its ranges.
  void applyBehavior();
  void GearShiftUp();
  void GearShiftDown();
  /// Rebuilds the gear table for `totalGears`, `maxspeed` and `gearShiftingThreshold`.
  void CreateGears();

  /// Whether this copy computes the engine from its own body.
  bool runsEngine() const;
  /// Whether this copy is the one that drives in a room, or there is no room.
  bool drivesHere() const;
  /// Every wheel that the engine drives under the drive layout, with the share of `engineTorque` it gets.
  float driveShare(const CarWheel& wheel) const;
  bool isExtraRearWheel(const CarWheel& wheel) const;
  /// Plays the sparks at a point, as every client does for the driver's crash.
  void CrashCollisionParticles(Vec3 point);
  void CrashCollisionSound();

 private:
  void onWake() override;
  void onEnable() override;
  void onDestroy() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Collision& collision) override;

  std::vector<Ref<SceneObject>> setUpWheels();
  void makeSparks();
  void readInput();
  void deriveInputs();
  void engine();
  void gearBox();
  void clutch();
  void antiRoll();
  void driftDetection();
  void aids();
  void audio();
  void engineSounds();
  void reversingAlarm();
  void switchLamps();
  void turbo(float step);
  void steeringAid(float step);
  void visuals();
  void showLamps();
  void turnSteeringWheel();
  void leanBody();
  void showExhaust();
  void makeSounds();
  Ref<AudioSource> makeSource(const char* name, const Asset<AudioClip>& clip, float minDistance, float maxDistance,
                              bool loop);
  /// A sound that plays once from the car and is gone when it ends.
  Ref<AudioSource> playOnce(const char* name, const Asset<AudioClip>& clip, float volume, float minDistance,
                            float maxDistance);
  void autoReset();
  void nitrous(float step);
  void heat(float step);
  void shift(int gear);
  TimedSequence changeGear(int gear);
  TimedSequence startEngineSequence();
  Ref<NetworkView> ownView() const;
  float forwardVelocity() const;

  void dent(const Collision& collision);

  CarDents dents_;
  Random crashPick_;  // apart from `dice()`, so that a crash's sound never changes how a match goes
  int behaviorApplied_ = -1;
  Vec3 lastVelocity_;     // for the chassis' lean
  bool blowing_ = false;  // the turbo blew off and has not spooled up since
};

/// Racing scenes are the offline scenes whose name holds "drift", in any case: there a car is always the player's.
bool isRacingScene();

}  // namespace kelvard
