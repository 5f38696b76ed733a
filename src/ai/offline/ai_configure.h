#pragma once

#include <vector>

#include "ai/offline/enemy_clips.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/field_forms.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// The settings of one enemy template, whatever match it serves. When the enemy wakes it adds the behaviour of the
/// match, the offline `AI` or, in a room, `MultiplayerAi`, and hands these values to it; the lists are shared, not
/// copied.
class AiConfigure final : public Component {
 public:
  bool attackInTestScene = false;
  bool usesGuns = false;
  int health = 100;
  bool isBoss = false;
  Template ragdoll;
  int damage = 0;
  int killMoneyReward = 100;
  int killXpReward = 30;
  int killHeadshotMoneyReward = 130;
  int killHeadshotXpReward = 100;
  float defaultSpeed = 4;  // metres a second
  bool run = false;
  float runSpeed = 5;
  float distanceToWalk = 20;  // metres of path left, below which a runner walks
  int distanceToNextPatrolPoint = 60;
  float soundVolume = 0.4f;
  float aggroSoundDistance = 30;  // metres
  Asset<AudioClip> hitReactSound;
  std::vector<Asset<AudioClip>> attackSounds;
  std::vector<Asset<AudioClip>> aggroSounds;
  Ref<SceneObject> objectToAttack;
  SharedList<Clip> clips;
  SharedList<Clip> idleClips;
  SharedList<WalkClip> walkClips;
  SharedList<AttackClip> attackClips;
  int bulletsPerSpree = 3;
  float idleTime = 3;  // seconds

  static void describe(Type<AiConfigure>& type);

 private:
  void onWake() override;
  void configureRoomEnemy();
  template <class Enemy>
  void handOver(Enemy& ai) const;
};

/// Plays one of its death clips once, when the corpse appears.
class RandomAttack final : public Component {
 public:
  std::vector<std::string> deathClips;

  static void describe(Type<RandomAttack>& type);

 private:
  void onWake() override;
};

}  // namespace kelvard

namespace kelvard {

/// A fallen enemy's body: it lies for a while, then the scene is rid of it.
class Corpse final : public Component {
 public:
  float lifeTime = 12;  // seconds

  static void describe(Type<Corpse>& type);

 private:
  void onWake() override;
  TimedSequence clearAway();
};

}  // namespace kelvard
