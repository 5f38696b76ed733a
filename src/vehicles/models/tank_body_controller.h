#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/net/network_component.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"

namespace kelvard {

class VehicleBehaviour;

/// The older tank drive, whole in itself: the two sides of wheels turn against each other to steer, its engine
/// sounds only while somebody drives, and its dust and exhaust go to the other clients in its own stream. A tank
/// template carries it in place of a `TankController`.
class TankBodyController final : public NetworkComponent {
 public:
  std::vector<Ref<WheelCollider>> leftWheels, rightWheels;  // front to back
  std::vector<Ref<SceneObject>> leftWheelModels, rightWheelModels;
  std::vector<Ref<ParticleSystem>> wheelParticles;  // one dust emitter for each wheel, left then right
  Ref<ParticleSystem> normalExhaust, heavyExhaust, wheelSlip;
  std::vector<Ref<AudioSource>> engineSounds;
  bool canControl = false;
  bool reversing = false;
  float motorInput = 0, steerInput = 0;  // -1..1
  float speed = 0;                       // km/h
  float acceleration = 0;                // metres a second, each physics step
  float engineRPM = 0;
  float minEngineRPM = 600, maxEngineRPM = 4000;
  float engineTorque = 3000, brakeTorque = 9000;  // newton metres for each wheel
  float maxSpeed = 35;                            // km/h
  float steerTorque = 0.4f;                       // radians a second squared at full turn
  bool accelerometerSteering = false;             // the player chose tilt steering

  static void describe(Type<TankBodyController>& type);

  void OnSerializeState(StateStream& stream) override;

 private:
  void onWake() override;
  void onFrame() override;
  void onPhysicsStep() override;

  void readInput();
  void drive();
  void animateWheels();
  void engineSound();
  void dust();

  Ref<VehicleBehaviour> vehicle_;
  Ref<RigidBody> body_;
  float lastForward_ = 0;
};

}  // namespace kelvard
