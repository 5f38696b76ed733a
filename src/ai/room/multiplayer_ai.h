#pragma once

#include <string>
#include <vector>

#include "ai/offline/enemy_clips.h"
#include "platform/audio/audio_clip.h"
#include "platform/net/network_component.h"
#include "platform/scene/field_forms.h"
#include "platform/scene/objects.h"
#include "player/control/remote_motion.h"

namespace kelvard {

class ClipPlayer;
class NavAgent;

/// A computer enemy in an online room: a zombie that strikes or a soldier that fires bursts. The master decides for
/// it (targets, paths, attacks, flinches), owns its view and streams its pose and clip; every other client places it
/// from that stream. Damage reaches every client as the buffered call "ApplyDamage", so all keep the same health; the
/// shooter's client credits the kill. `AiConfigure` adds it to an enemy that wakes in a room and fills its settings.
///
/// The enemy is a room object: when the master leaves, the next master takes it over and goes on simulating it.
///
/// Sources: multiplayer_ai.cpp (set-up, following the stream, a change of master), room_chase.cpp (the master's
/// frame: patrols, targets, the chase and a soldier's line of fire), room_attacks.cpp (strikes, bursts, flinch,
/// sounds), room_damage.cpp (damage, death, kill credit and the zone's count).
class MultiplayerAi final : public NetworkComponent {
 public:
  enum class AiStates { Idle, Attack, nul };  // `nul` is the pause of a hit reaction

  // Settings, filled by `AiConfigure`.
  bool patrols = false;  // acquires a player only within `aggroSoundDistance`, and idles between patrol points
  bool usesGuns = false;
  int health = 100;
  Template ragdoll;
  int damage = 0;  // of one strike
  int killMoneyReward = 100;
  int killXpReward = 10;
  int killHeadshotMoneyReward = 100;
  int killHeadshotXpReward = 10;
  float defaultSpeed = 0;  // metres a second: the agent's, until the walk clip gives its own
  bool run = false;
  float runSpeed = 5;
  float distanceToWalk = 10;  // metres to the target, below which a runner walks
  int distanceToNextPatrolPoint = 0;
  float soundVolume = 0;
  float aggroSoundDistance = 0;  // metres
  Asset<AudioClip> hitReactSound;
  std::vector<Asset<AudioClip>> attackSounds, aggroSounds;
  SharedList<Clip> clips;
  SharedList<Clip> idleClips;
  SharedList<WalkClip> walkClips;
  SharedList<AttackClip> attackClips;
  float idleTime = 3;  // seconds at a patrol point
  int bulletsPerSpree = 3;

  // State.
  Ref<SceneObject> objectToAttack;  // a player's root object
  AiStates state = AiStates::Idle;
  Ref<ClipPlayer> animation;
  Ref<NavAgent> navMeshAgent;
  float orignStopDist = 0;
  bool hasWalkClip = false;
  WalkClip walkClip;
  float secondsToDoAttack = 0;
  bool isAttacking = false;
  bool reactedOnce = false;
  Asset<AudioClip> attackSound, aggroSound;
  bool once = false;  // the aggro shout has been tried
  Vec3 realPosition{-kInfinity};
  float timer = 0;     // seconds of idling left
  bool once1 = false;  // a fresh patrol point waits for its idle
  bool once2 = false;  // the first patrol leg has begun
  bool iKilled = false;

  static void describe(Type<MultiplayerAi>& type);

  /// The buffered call that every client runs; the shooter's client sends it, a car's driver calls it directly.
  void ApplyDamage(int damage, NetworkPlayer sender);
  const Clip& GetClip(const std::string& id);
  bool isAlive() const { return health >= 1; }
  /// Whether this client decides for the enemy.
  bool simulates() const;

  void OnSerializeState(StateStream& stream) override;

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onDestroy() override;
  void onMasterClientSwitched(const NetworkPlayer& newMaster) override;

  // Following the owner's stream.
  void follow();
  void playStreamed(const std::string& clipName, float speed);

  // The master's frame.
  void simulate();
  void idleFrame();
  bool patrolStep();
  void acquire();
  void attackFrame();
  void retargetNearest();
  void chase(Vec3 target);
  void closeIn();
  void soldierInReach();
  bool lineOfFireHits(Vec3 from, Vec3 direction, float reach) const;
  void retarget();
  void shout();
  void turnTowardSteering();
  void runOrWalk(bool mayRun);
  float stopping() const;
  void setStopping(float metres);
  /// To the target, or to the box of the vehicle it rides.
  float distanceToTarget() const;
  Ref<SceneObject> ridden() const;
  bool targetInReach() const;
  void play(const Clip& clip);
  void play(const std::string& id) { play(GetClip(id)); }

  // Attacks, flinches and sounds.
  TimedSequence DoAttack();
  TimedSequence ToggleAttack();
  TimedSequence Escape();
  TimedSequence Ggo();
  void aimBurst(SceneObject& muzzle) const;
  TimedSequence React();
  void strike();
  void SetAttackSound(int index);
  void SetAggroSound(int index);
  void PlaySound(std::string which);
  void GGO();

  // Damage and death.
  void _ApplyDamage(double damage, NetworkPlayer sender);
  void creditKill();
  void die();
  /// A new master finds the enemies it now decides for, wakes their agents and drops those never placed.
  void takeOver();

  bool simulating_ = false;  // as last seen: this client decided the frame
  std::string currentClip_;
  float currentClipSpeed_ = 1;
  RemoteMotion motion_;
  bool streamStamped_ = false;  // the owner sends the time of each place
  Vec3 sentPosition_;
  Quat sentRotation_;
  double sentAt_ = 0;
};

}  // namespace kelvard
