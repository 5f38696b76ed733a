#pragma once

#include <vector>

#include "core/services/sequences.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/environment.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/objects.h"
#include "platform/scene/type.h"

// Mesh fixes, a rocket battery, a random sky, a sound for an animation's state, and a stoppable sequence at work.

namespace kelvard {

/// Bakes the rotation of `meshFilter`'s object into its mesh, so that the object stands unrotated and looks the same.
class MeshRotator final : public Component {
 public:
  Ref<MeshRenderer> meshFilter;

  void ApplyRotationToVertices();

  static void describe(Type<MeshRotator>& type);
};

/// Turns the mesh beside it inside out on its first frame, so that it is seen and collided with from within.
class ReverseNormals final : public Component {
 private:
  void onFirstFrame() override;
};

/// A battery of rockets: while the primary button is held, one leaves from the next of its launch points every
/// `delay` seconds, pushed to the world's left.
class TurretController final : public Component {
 public:
  static constexpr int kLaunchPoints = 16;

  float delay = 1;  // seconds between rockets
  Template rocket;
  std::vector<Ref<SceneObject>> rocketSpawn;
  float rocketSpeed = 0;  // newtons per second of frame
  float nextFire = 0;     // seconds since the last rocket
  int rocketIndex = 0;

  static void describe(Type<TurretController>& type);

 private:
  void onFrame() override;
};

/// Gives the scene one of its skies, picked at random on the first frame.
class RandomSkyboxSDK final : public Component {
 public:
  std::vector<Sky> skyBox;

  static void describe(Type<RandomSkyboxSDK>& type);

 private:
  void onFirstFrame() override;
};

/// A state's sound: `OnStateEnter`, called by an animator's state as it is entered, plays `soundClip` once where the
/// main camera is.
class PlaySoundScript final : public Component {
 public:
  Asset<AudioClip> soundClip;

  void OnStateEnter();

  static void describe(Type<PlaySoundScript>& type);
};

/// Says "running..." once a second, and stops itself five seconds after its first frame.
class Example final : public Component {
 private:
  void onFirstFrame() override;
  TimedSequence sayRunning();
  TimedSequence stopLater();

  StoppableSequence running_;
};

}  // namespace kelvard
