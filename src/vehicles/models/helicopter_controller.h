#pragma once

#include <array>
#include <functional>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/event.h"
#include "platform/ui/slider.h"

namespace kelvard {

class HelicopterBehaviour;

enum class PressedKeyCode {
  SpeedUpPressed,
  SpeedDownPressed,
  ForwardPressed,
  BackPressed,
  LeftPressed,
  RightPressed,
  TurnLeftPressed,
  TurnRightPressed
};

inline constexpr float kFastestRotor = 3000;  // degrees a second

/// Spins a rotor about one of its own axes while the helicopter is flown.
class HeliRotorController final : public Component {
 public:
  int RotateAxis = 1;  // 0 x, 1 y, 2 z
  float rotateDegree = 0;
  Vec3 OriginalRotate;

  static void describe(Type<HeliRotorController>& type);
  float RotarSpeed() const { return _rotarSpeed; }
  void setRotarSpeed(float speed) {
    _rotarSpeed = std::clamp(std::isfinite(speed) ? speed : 0.0f, 0.0f, kFastestRotor);
  }

 private:
  void onWake() override;
  void onFrame() override;

  float _rotarSpeed = 0;  // degrees per second
};

/// The flight keys, as the pilot holds them; the stick's axes count as the forward, back and turn keys.
class ControlPanel final : public Component {
 public:
  bool autoMove = false;
  Key SpeedUp = Key::Space, SpeedDown = Key::C, Forward = Key::W, Back = Key::S, Left = Key::Q, Right = Key::X,
      TurnLeft = Key::A, TurnRight = Key::D;
  float autoMoveEffectiveHeight = 10;
  /// A held `MusicOffOn` brings the cockpit's music up to full volume while the helicopter is flown here.
  Ref<AudioSource> MusicSound;
  Key MusicOffOn = Key::None;

  /// Told every physics step of the keys held, in the order of `PressedKeyCode`.
  std::vector<std::function<void(const std::vector<PressedKeyCode>&)>> KeyPressed;

  static void describe(Type<ControlPanel>& type);
  /// The eight flight keys, in the order of `PressedKeyCode`.
  std::array<Key, 8> keyCodes() const { return {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight}; }
  std::vector<PressedKeyCode> pressed() const;
  void music();

 private:
  void onPhysicsStep() override;
};

/// A marker of a flight course: its trigger raises `CheckpointActivated` with whatever flies into it.
class Checkpoint final : public Component {
 public:
  Event CheckpointActivated;

  static void describe(Type<Checkpoint>& type);

 private:
  void onTriggerEnter(Collider& other) override;
};

/// Flies a helicopter's body from the held keys: lift from an engine force that fades with height, yaw, forward and
/// sideways motion, and a tilt of the model. Only the copy that is flown here moves it.
class HelicopterController final : public Component {
 public:
  Ref<HelicopterBehaviour> behaviour;
  Ref<AudioSource> HelicopterSound;
  Ref<ControlPanel> controlPanel;
  Ref<RigidBody> HelicopterModel;
  Ref<SceneObject> tiltedModel;  // the visual part that leans with the motion
  Ref<HeliRotorController> MainRotorController, SubRotorController;
  float TurnForce = 3;
  float m_ForwardForce = 40;
  float autoMoveForwardForce = 10;
  float ForwardTiltForce = 20;   // degrees
  float TurnTiltForce = 30;      // degrees
  float m_EffectiveHeight = 50;  // metres above the map's zero at which lift fades to nothing
  float turnTiltForcePercent = 1.5f;
  float turnForcePercent = 1.3f;
  Vec2 hMove, hTilt;
  float hTurn = 0;
  bool IsOnGround = true;
  // The pilot's panel: the rotor's speed against its cap, and the speed over the ground against `topSpeed`.
  Ref<Slider> RPMNeedle, KMHNeedle;
  float topSpeed = 120;  // km/h

  static void describe(Type<HelicopterController>& type);

  float EngineForce() const { return _engineForce; }
  void setEngineForce(float force);
  float ForwardForce() const;
  /// On a copy that another client flies: the airframe leans as the owner's does, from the streamed velocity.
  void leanWith(Vec3 velocity, float step);
  void OnKeyPressed(const std::vector<PressedKeyCode>& keys);
  bool fliesHere() const;

 private:
  void onWake() override;
  void onFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Collision& collision) override;
  void onCollisionExit(const Collision& collision) override;

  void lean(Vec2 move, float step);

  float _engineForce = 0;
};

}  // namespace kelvard
