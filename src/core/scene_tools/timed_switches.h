#pragma once

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/text.h"

namespace kelvard {

/// Shows `timerobject` a while after its first frame.
class activeSceneObject final : public Component {
 public:
  Ref<SceneObject> timerobject;
  float time = 1.001f;  // seconds

  static void describe(Type<activeSceneObject>& type);

 private:
  void onFirstFrame() override { start(showLater()); }
  TimedSequence showLater();
};

/// Hides its object `lifeTime` seconds after it wakes, once in the object's life.
class DisableAfterXSecondsV1 final : public Component {
 public:
  float lifeTime = 2;  // seconds

  static void describe(Type<DisableAfterXSecondsV1>& type);

 private:
  void onWake() override { start(hideLater()); }
  TimedSequence hideLater();
};

/// Hides its object `lifeTime` seconds after each time that it is shown.
class DisableAfterXSecondsV3 final : public Component {
 public:
  float lifeTime = 2;  // seconds

  static void describe(Type<DisableAfterXSecondsV3>& type);

 private:
  void onEnable() override { shownFor_ = 0; }
  void onFrame() override;
  float shownFor_ = 0;
};

/// Hides its object `timeDisable` seconds after its first frame.
class DisableObject final : public Component {
 public:
  float timeDisable = 2;  // seconds

  static void describe(Type<DisableObject>& type);

 private:
  void onFirstFrame() override { start(hideLater()); }
  TimedSequence hideLater();
};

/// Destroys its object `lifeTime` seconds after its first frame.
class DestroyObject final : public Component {
 public:
  float lifeTime = 0;  // seconds

  static void describe(Type<DestroyObject>& type) { type.field("lifeTime", &DestroyObject::lifeTime); }

 private:
  void onFirstFrame() override { destroy(object(), lifeTime); }
};

/// Shows one child of its object when it wakes, any but the last (which stays for the scene to use).
class EnableRandomChild final : public Component {
 public:
  static void describe(Type<EnableRandomChild>&) {}

 private:
  void onWake() override;
};

/// On its first frame plays one clip of `audioClips`, any but the last.
class PlayRandomSound final : public Component {
 public:
  std::vector<Asset<AudioClip>> audioClips;

  static void describe(Type<PlayRandomSound>& type);

 private:
  void onFirstFrame() override;
};

/// Turns its object about the vertical, as clouds drift.
class SCS final : public Component {
 public:
  float CloudsSpeed = 1;  // degrees a second

  static void describe(Type<SCS>& type) { type.field("CloudsSpeed", &SCS::CloudsSpeed); }

 private:
  void onFrame() override;
};

/// Shows the frame rate on its text, renewed every `updateInterval` seconds.
class FPSCounter final : public Component {
 public:
  float updateInterval = 0.5f;
  Ref<Text> fpsText;

  static void describe(Type<FPSCounter>& type);

 private:
  void onFirstFrame() override { timeleft_ = updateInterval; }
  void onFrame() override;
  float timeleft_ = 0, accum_ = 0;
  int frames_ = 0;
};

/// Copies one template of a folder at its own place.
class Spawner final : public Component {
 public:
  std::string m_folder;

  void Spawn();

  static void describe(Type<Spawner>& type);
};

/// Spawns from `m_numberToSpawn` of its children, each child once.
class SpawnManager final : public Component {
 public:
  int m_numberToSpawn = 1;

  static void describe(Type<SpawnManager>& type) { type.field("m_numberToSpawn", &SpawnManager::m_numberToSpawn); }

 private:
  void onWake() override;
};

}  // namespace kelvard
