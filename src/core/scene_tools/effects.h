#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/light.h"
#include "platform/scene/type.h"
#include "platform/ui/gui.h"

// Props that act once, and overlays for looking at the game while it runs.

namespace kelvard {

class MainMenu;

/// 0.01 s after its first frame, throws the bodies around it outwards, the nearer the harder, then goes.
class sc_explosion final : public Component {
 public:
  float radius = 10;                     // metres
  float exp_power = 2000;                // the force at its middle
  float destroy_timer = 3, power = 100;  // unused by it; scenes may name them

  void Explosion();

  static void describe(Type<sc_explosion>& type);

 private:
  void onFirstFrame() override { callLater("Explosion", 0.01f); }
};

/// A spent magazine: it leaps up from the gun when it wakes, knocks as it lands, and goes after a while.
class MagazineScript final : public Component {
 public:
  float despawnTimer = 15;  // seconds
  float ejectForce = 0;
  Asset<AudioClip> impactSound;

  static void describe(Type<MagazineScript>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onCollisionEnter(const Collision& collision) override;
};

/// The frame rate in a corner of the screen, renewed every `updateInterval` seconds.
class FramesPerSecond final : public Component {
 public:
  float updateInterval = 0.5f;
  GuiStyle guiStyle;
  std::string fps;  // as shown

  static void describe(Type<FramesPerSecond>& type);

 private:
  void onFirstFrame() override { timeleft = updateInterval; }
  void onFrame() override;
  void onGui() override;
  float timeleft = 0, accum = 0;
  int frames = 0;
};

/// Q slows the game and its sounds to `slowTimeTo`, and Q again brings them back; a box in a corner says which.
class SlowMotionEffect final : public Component {
 public:
  float slowTimeTo = 0.5f;
  GuiStyle guiSkin;
  bool slowMotion = false;

  static void describe(Type<SlowMotionEffect>& type);

 private:
  void onFrame() override;
  void onGui() override;
};

/// A mounted gun's show: while the mouse button or the fire key is held, a shot every `delay` seconds with its sound,
/// its flash and its light, which go out after `effectsDisplayTime` of the delay.
class GunController final : public Component {
 public:
  float delay = 0.1f;  // seconds between shots
  float effectsDisplayTime = 0.2f;
  Ref<AudioSource> mAudio;
  Asset<AudioClip> shoot;
  Ref<SceneObject> FireParticle;
  Ref<Light> fireLight;

  static void describe(Type<GunController>& type);

 private:
  void onFrame() override;
  float fireTime_ = 0;
};

/// A doorway to more guns: a player inside its trigger is told to press F, which takes them to `teleportPoint`, shows
/// `weaps`, finishes the objective of the help window `mm`, clears the fog, and removes the doorway.
class TriggerActivate final : public Component {
 public:
  Ref<SceneObject> teleportPoint;
  Ref<SceneObject> weaps;
  Ref<MainMenu> mm;
  GuiStyle guiStyle;
  bool inside = false;
  Ref<SceneObject> player;

  static void describe(Type<TriggerActivate>& type);

 private:
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void onFrame() override;
  void onGui() override;
};

/// Waypoints of a coin trail, for the scene's author to see; the game draws nothing of them.
class CoinsContainer final : public Component {
 public:
  std::vector<Ref<SceneObject>> waypoints;
  std::string nameTemplate;

  static void describe(Type<CoinsContainer>& type);
};

}  // namespace kelvard
