#pragma once

#include "platform/animation/clip_player.h"
#include "platform/content/model.h"
#include "platform/scene/objects.h"

// The clips of first-person weapon models, and the scope overlay.

namespace kelvard {

class FPScontroller;
class WeaponScript;

/// What the clips of every first-person weapon model share: fire, draw, holster, the running pose and the shells. It
/// sits on the model, beside its `ClipPlayer`; the model's grandparent is the weapon holder that takes the running
/// pose.
class WeaponClips : public Component {
 public:
  std::string Idle = "Idle";
  std::string Shoot = "Fire";
  std::string TakeIn = "TakeIn";
  std::string TakeOut = "TakeOut";
  float FireAnimationSpeed = 1;
  float TakeInOutSpeed = 1;
  std::string run = "Run";
  Vec3 idlepos;
  Quat idleRot;
  Vec3 idleScale{1};
  bool canEject = false;
  Ref<SceneObject> ejectionPort;
  Template shellTemplate;
  Vec3 runPos;
  Quat runRot;
  Vec3 idlePos2;

  static void describe(Type<WeaponClips>& type);

  void Fire();
  void takeIn();
  void takeOut();
  void Run();
  void PlayIdle();
  void SetIdlePos();
  /// Seconds that the fire clip lasts at its speed; 0 without one.
  float fireLength();

 protected:
  ClipPlayer& clips() const;
  /// The model's own pose, to come back to from the running one.
  void noteIdlePose();
};

/// The clips of an ordinary weapon model.
class WeaponAnimation final : public WeaponClips {
 public:
  std::string Reload = "Reload";

  static void describe(Type<WeaponAnimation>& type);

  /// The reload clip, paced to last `reloadTime`.
  void Reloading(float reloadTime);

 private:
  void onWake() override;
  void onFirstFrame() override;
};

/// The sniper rifle's variant, with a three-part reload. Its holder's idle place is what the template sets.
class SniperAnimation final : public WeaponClips {
 public:
  std::string ReloadBegin = "Reload_1_3";
  std::string ReloadMiddle = "Reload_2_3";
  std::string ReloadEnd = "Reload_3_3";
  float ReloadMiddleRepeat = 4;

  static void describe(Type<SniperAnimation>& type);

  Vec3 IdlePos2() const { return idlePos2; }
  void Reloading(float reloadTime);

 private:
  void onWake() override;
  void onFirstFrame() override { noteIdlePose(); }
};

/// Draws the scope over the screen while the sniper rifle is aimed, and hides the rifle meanwhile.
class SniperScope final : public Component {
 public:
  Asset<Texture> scopeTexture;
  std::vector<Ref<SceneObject>> objectsToDeactivate;
  Ref<WeaponScript> weapScript;

  static void describe(Type<SniperScope>& type);

 private:
  void onWake() override;
  void onGui() override;
};

/// Sways its object in a figure of eight while the body walks, runs or stands. `CameraBob` moves the camera holder,
/// `WalkSway` the weapon holder.
class BobBase : public Component {
 public:
  float walkBobbingSpeed = 0.21f;  // radians of phase a physics step
  float runBobbingSpeed = 0.35f;
  float idleBobbingSpeed = 0.1f;
  float bobbingAmount = 0.1f;  // metres
  float smooth = 1;            // per second
  Vec3 midpoint;
  Ref<SceneObject> player;
  float timer = 0;  // radians, 0..2 pi
  float bobbingSpeed = 0;
  Ref<FPScontroller> motor;
  float BobbingAmount = 0;

  static void describe(Type<BobBase>& type);

 protected:
  /// One step; `weapon` gives the weapon holder's rules for prone and running.
  void bob(bool weapon);

 private:
  void onWake() override;
};

class CameraBob final : public BobBase {
 public:
  static void describe(Type<CameraBob>& type);

 private:
  void onPhysicsStep() override { bob(false); }
};

class WalkSway final : public BobBase {
 public:
  static void describe(Type<WalkSway>& type);

 private:
  void onPhysicsStep() override { bob(true); }
};

}  // namespace kelvard
