#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/type.h"

// A small car kit of its own, apart from the race cars: a car on four wheels driven by the horizontal and vertical
// axes, its engine's sound, a chase camera, and skid marks that feed the scene's drift scoring.

namespace kelvard {

class DriftManager;

/// The kit's car: the vertical axis drives and brakes (and backs up once stopped), the horizontal one steers; it
/// counts its speed in miles an hour, picks a gear by it and lights its brake and reversing lamps.
class VehicleController2017 final : public Component {
 public:
  std::vector<Ref<WheelCollider>> frontWheels, rearWheels;
  std::vector<Ref<SceneObject>> wheelModels;  // in the order front wheels, then rear wheels
  float motorTorque = 900;                    // newton metres on each driven wheel
  float brakeTorque = 3000;                   // newton metres on each wheel
  float maxSteer = 32;                        // degrees at a standstill
  float topSpeed = 110;                       // miles an hour
  int gears = 5;
  Ref<SceneObject> brakeLights, reverseLights;

  float speed = 0;  // miles an hour, as velocity × 2.23694
  int currentGear = 0;
  float revs = 0;  // 0 to 1 through the present gear
  bool braking = false, reversing = false;

  static void describe(Type<VehicleController2017>& type);

 private:
  void onPhysicsStep() override;
  void onFrame() override;
  void drive(float throttle, float forward);
};

/// The kit car's engine: its pitch rises with the revs through each gear, a gear change and a crash each have their
/// sound, and it falls silent in the scene named `garageSceneName`.
class VehicleAudio2017 final : public Component {
 public:
  Ref<AudioSource> engine, gearShift, crash;
  std::string garageSceneName = "Garage";
  float lowPitch = 0.7f, highPitch = 1.9f;
  float pitchMultiplier = 1;  // the skid marks raise it while the tyres slide
  float crashSpeed = 4;       // metres a second of impact that sounds

  static void describe(Type<VehicleAudio2017>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void onCollisionEnter(const Collision& collision) override;

  Ref<VehicleController2017> car_;
  int lastGear_ = 0;
};

/// A chase camera for the kit: stays behind and above the object tagged "Player", easing its height and its turn.
class SmoothFollow final : public Component {
 public:
  Ref<SceneObject> target;
  float distance = 7, height = 2.6f;  // metres
  float heightDamping = 2, rotationDamping = 3;

  static void describe(Type<SmoothFollow>& type);

 private:
  void onFirstFrame() override;
  void afterFrame() override;
};

/// On each of the kit car's wheels: a trail and smoke while the tyre slides sideways, a higher engine note, and the
/// slide reported to the scene's drift scoring.
class SkidMarks final : public Component {
 public:
  Ref<WheelCollider> wheel;
  Ref<TrailRenderer> trail;
  Ref<ParticleSystem> smoke;
  float slideFrom = 0.14f;  // sideways slip at which the tyre counts as sliding

  bool sliding = false;

  static void describe(Type<SkidMarks>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void slide(bool now);

  Ref<DriftManager> manager_;
  Ref<VehicleController2017> car_;
  Ref<VehicleAudio2017> audio_;
};

}  // namespace kelvard
