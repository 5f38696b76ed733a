#pragma once

#include <vector>

#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "vehicles/models/car_controller.h"

namespace kelvard {

class AiWaypointsContainer;
class DriftManager;

/// The chase camera of the racing scenes: follows its target from behind its path, turning after it a little late so
/// that a slide shows from the side.
class CarCamera final : public Component {
 public:
  enum class CameraMode { TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP };

  static inline Static<Ref<CarCamera>> instance;

  Ref<SceneObject> target;
  CameraMode cameraMode = CameraMode::TPS;
  bool canChangeCamera = true;
  float distance = 6.5f;     // metres behind
  float height = 2.4f;       // metres above
  float lookHeight = 1;      // metres above the car that it looks at
  float turnLag = 2.5f;      // how quickly it swings round behind the car, per second
  float followTime = 0.08f;  // seconds of smoothing of its place
  /// How far it swings from behind the car's nose toward behind its path: 0 stays on the nose, 1 on the path.
  float slideShown = 0.6f;

  void ChangeCamera();

  static void describe(Type<CarCamera>& type);

 private:
  void onWake() override { instance = this; }
  void afterFrame() override;

  Vec3 heading_{0, 0, 1};
  Vec3 velocity_{};
  float orbit_ = 0;  // degrees, in the cinematic view
};

/// The scene's active player car.
class CarSceneRegistry final : public Component {
 public:
  static inline Static<Ref<CarSceneRegistry>> instance;
  Ref<CarController> activePlayer;

  /// Makes the car the active player car with its control set so, and the chase camera's target.
  static void RegisterPlayer(CarController& car, bool controllable);

  static void describe(Type<CarSceneRegistry>& type);

 private:
  void onWake() override { instance = this; }
};

/// What the drift scoring reads of the player's car, every frame while it has control: its speed, its slide and the
/// place of its road probe; and the start and end of each slide. The car slides when its rear wheel says so or when
/// its body moves sideways at a real angle, which a rolling wheel may not measure.
class DriftFeed final : public Component {
 public:
  Ref<CarController> car;
  Ref<DriftManager> manager;
  Ref<SceneObject> raycastSpot;
  bool useDriftManager = true;

  static void describe(Type<DriftFeed>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void onDestroy() override;
  bool slidesSideways() const;

  bool sliding_ = false;
};

/// Creates the car chosen in the garage at its place, in its paint, and makes it the player's.
class PlayerSpawnPoint final : public Component {
 public:
  Ref<CarController> player;
  /// The garage's first car, raced when nothing was chosen.
  Template defaultCar;

  /// The template named by the stored selection, `defaultCar` when nothing is stored.
  Template GetPlayer() const;
  void loadPlayer();

  static void describe(Type<PlayerSpawnPoint>& type);

 private:
  void onWake() override { loadPlayer(); }
  void onFirstFrame() override;
};

/// Creates one computer-driven opponent from a random template, sent along the route from `m_SpawnPoint`.
class r_OffroadAISpawner final : public Component {
 public:
  std::vector<Template> spawningVehicles;
  Ref<AiWaypointsContainer> m_Container;
  int m_SpawnPoint = 0;
  /// The driver's share of the racing line's speed.
  float pace = 0.9f;

  static void describe(Type<r_OffroadAISpawner>& type);

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;

  Ref<CarController> m_SpawnedAI;
};

/// The older opponent spawner, offline only: its opponent keeps to `m_AIMaxSpeed`, scores no drifts, takes its
/// paint and name at once, and has its road probe switched off.
class r_OffroadAISpawner_driftold final : public Component {
 public:
  std::vector<Template> spawningVehicles;
  float m_AIMaxSpeed = 100;  // km/h
  Ref<SceneObject> rcp;      // the opponent's road probe
  Ref<AiWaypointsContainer> m_Container;
  int m_SpawnPoint = 0;

  static void describe(Type<r_OffroadAISpawner_driftold>& type);

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;

  Ref<CarController> m_SpawnedAI;
};

}  // namespace kelvard
