#pragma once

#include <vector>

#include "ai/offline/enemy_clips.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/field_forms.h"
#include "platform/scene/objects.h"

namespace kelvard {

class ClipPlayer;
class NavAgent;
class SinglePlayerDamage;

/// A computer enemy of an offline match: a zombie that strikes or a soldier that fires bursts. It wanders or waits
/// until it perceives the local player (or the vehicle the player rides), chases on the navigation mesh, attacks in
/// time with its clips, flinches once a life and falls as a ragdoll. `AiConfigure` adds it and fills its settings.
///
/// Sources: ai.cpp (wake, each frame, perception and chase), ai_attacks.cpp (attacks, hits and death).
class AI final : public Component {
 public:
  enum class States { Idle, Attack, nul };  // `nul` is the pause of a hit reaction

  // Settings.
  bool usesGuns = false;
  int health = 0;
  bool isBoss = false;  // each hit on a boss pays its damage as money too
  Template ragdoll;
  int damage = 0;  // of one strike
  int KillReward = 100;
  int HeadshotReward = 130;
  int killXpReward = 10;
  int killHeadshotXpReward = 10;
  bool run = false;
  float runSpeed = 5;         // metres a second
  float distanceToWalk = 10;  // metres of path left, below which a runner walks
  float defaultSpeed = 0;     // the agent's, until the walk clip gives its own
  bool patrol = false;        // needs a line of sight, and idles between wander points
  float AggroRadius = 0;      // metres
  int distanceToNextPatrolPoint = 0;
  float idleTime = 3;  // seconds
  int bulletsPerSpree = 3;
  float soundVolume = 0;
  Asset<AudioClip> hitReactSound;
  std::vector<Asset<AudioClip>> aggroSounds, attackSounds;
  SharedList<Clip> clips;
  SharedList<Clip> idleClips;
  SharedList<WalkClip> walkClips;
  SharedList<AttackClip> attackClips;
  SharedList<Ref<SceneObject>> floaters;  // floating damage numbers over this enemy
  bool attackInTestScene = false;
  Ref<SceneObject> objectToAttack;

  // State.
  States state = States::Idle;
  States prevStat = States::Idle;
  bool isAttacking = false;
  bool once = false;         // the chase shout has played
  bool reactedOnce = false;  // the hit reaction has played
  bool once1 = false;        // a fresh wander point waits for its idle
  float timer = 0;           // seconds of idling left
  float secondsToDoAttack = 0;
  bool hasWalkClip = false;
  WalkClip walkClip;
  Asset<AudioClip> aggroSound, attackSound;
  Ref<NavAgent> navMeshAgent;
  Ref<ClipPlayer> animation;
  Ref<SceneObject> player;
  Ref<SinglePlayerDamage> spd;
  float orignStopDist = 0;

  static void describe(Type<AI>& type);

  void ApplyDamage(int dmg);
  void React();
  const Clip& GetClip(const std::string& id);
  void CrossFade(const std::string& clipName);
  static Vec3 RandomPointOnNavMesh(Vec3 center, float range);
  void OnStartAttack();

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;

  void idleStep();
  bool perceive();
  void acquire(const Ref<SceneObject>& target);
  void wander();
  void moveStep();
  void attackStep();
  bool dropsTarget();
  bool inReach() const;
  void soldierInReach();
  void chase();
  void turnTowardSteering();
  void shout();
  /// The box of the ridden vehicle's first box collider; none on foot.
  float distanceToVehicle() const;
  float stopping() const;
  void setStopping(float metres);

  TimedSequence DoAttack();
  TimedSequence Fire();
  TimedSequence Escape();
  TimedSequence ToggleAttack();
  TimedSequence WaitForReact();
  TimedSequence Die();
  void countKill();
  void playKillStreak();
};

}  // namespace kelvard
