#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/network_component.h"
#include "platform/scene/objects.h"
#include "player/control/remote_motion.h"

namespace kelvard {

class CharacterAnimation;
class ClipPlayer;
class ClipState;
class Collider;
class DrawPlayerName;
class HelicopterBehaviour;
class MeshRenderer;
class PlayerDamage;
class RoomMultiplayerMenu;
class VehicleBehaviour;

/// The network half of a player body, one on each client's copy. The owner's copy is driven by local input and
/// streams its state; a remote copy is a puppet that eases towards what arrives, shows the held weapon and replays the
/// owner's shots. It also marks team-mates, runs the spawn protection and watches the battle perimeter.
class PlayerNetworkController final : public NetworkComponent {
 public:
  /// Playback speeds of the remote movement clips.
  struct AnimationSpeed {
    float walkSpeed = 1, runSpeed = 1, crouchSpeed = 1, proneSpeed = 1;

    static void describe(Type<AnimationSpeed>& type);
  };

  /// The local player's.
  static inline Static<Ref<PlayerNetworkController>> myPlayer;

  Ref<SceneObject> lookTarget;          // where the head looks
  Ref<SceneObject> thirdPersonWeapons;  // a child for each weapon, named after it
  Ref<SceneObject> currentActiveWeapon;
  Ref<SceneObject> animated;                   // the figure whose clips play on remote copies
  Ref<SceneObject> shoulderR, shoulderL;       // the arms' clips move only these and what hangs from them
  Ref<CharacterAnimation> characterAnimation;  // on the owner, what the figure plays
  AnimationSpeed animationSpeed;
  Ref<DrawPlayerName> drawPlayerName;
  Ref<PlayerDamage> playerDamage;
  std::vector<Ref<SceneObject>> remoteObjectsToDeactivate, localObjectsToDeactivate;
  std::vector<Ref<Component>> remoteScriptsToDeactivate, localScriptsToDeactivate;

  bool playerIsOurs = false;
  bool IsSpawnProtected = true;
  float SpawnProtectionTimer = 10;  // seconds
  bool IsProtectionOver = false;
  float timeOutsidePerimeter = 0;
  bool InsidePerimeter = true;
  float vehicleTransitionTimer = 0;  // seconds since waking or leaving a vehicle
  Ref<SceneObject> CurrentVehicle;
  std::vector<Ref<Collider>> ProtectionColliders;  // spawn barriers that this body passes
  // Seats, on every copy of the body.
  Ref<SceneObject> TargetVehicle;                                     // the vehicle last asked for, on the master
  std::vector<Ref<Component>> componentsToShiftWhenEnterExitVehicle;  // the owner's controls, off while riding
  std::vector<Ref<SceneObject>> objectsToShiftOnEnterExitVehicle;
  /// Hidden while riding; every renderer of the figure when the template lists none.
  std::vector<Ref<MeshRenderer>> RenderersToDisableOnEnterVehicle;
  // A vehicle's deck that the body rides, and where on it; none on firm ground.
  Ref<SceneObject> platformParent;
  Vec3 localPlayerPos;
  float platformAskTimer = 0;  // seconds until a remote copy asks again which deck its body rides

  // The streamed state: what the owner sends, and what a remote copy last read.
  Vec3 correctPlayerPos{0, -100, 0};
  Quat correctPlayerRot;
  std::string PlayerName;
  Vec3 lookTargetRelativePos;
  Quat lookTargetRot;
  std::string playerTeam;  // this body's team
  std::string currentAnimation, blendedAnimation, currentWeaponName, animType;
  std::string prevWeap;  // the weapon last shown
  // What a remote copy plays: the legs' clip, the arms' clip over it, and the arms' clips already set up.
  std::string MovementAnimation, currentBlendedAnimation;
  std::vector<std::string> mixedAnimations;
  bool isPlatformParentNull = false;  // true once the first packet said that the owner rides no platform

  static void describe(Type<PlayerNetworkController>& type);
  void OnSerializeState(StateStream& stream) override;

  // The weapon relay, called by the owner's weapons.
  void syncMachineGun(float errorAngle);
  void syncShotGun(int fractions);
  void syncGrenadeLauncher(float initialSpeed);
  void syncKnife();
  void ReDeactivatePlayerObjects();
  /// Where the owner looks from, and which way; none without a look target.
  std::optional<Ray> lineOfSight() const;

  // Seats: the receivers of the seat calls, and what a joiner applies from the master's seat list.
  void AskingForVehicle(int ownerId, int vehicleViewId);
  void SetOnVehicle(int ownerId, int vehicleViewId);
  void TeleportPosition(Vec3 newPos);
  void HideBody();
  /// Seats this copy, as a granted call does, unless another rider sits there already.
  void seatHere(int ownerId, int vehicleViewId);
  /// Lets go of the seat on this copy only, where the body stands.
  void leaveSeatHere();
  /// Seats this copy as the master's list has it, putting out whoever this copy wrongly holds in that seat.
  void takeListedSeat(int ownerId, int vehicleViewId);
  // Decks.
  void SetParent(int vehicleViewId);
  void RemoveParent();
  void GetCurrentParentPlatform();

 private:
  /// The streamed swing ends with its clip.
  TimedSequence endZombieSwing();
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onDestroy() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void SyncWeaponsRPC(std::string functionName, float Value);
  void relay(const char* functionName, float value);
  void passSpawnBarriers();
  void countSpawnProtection(float elapsed);
  void watchPerimeter(float elapsed);
  void interpolate(float elapsed);
  void markTeamMate();
  void followVehicle();
  void askForPlatform(float elapsed);
  void leaveSeatOnDeath();
  bool seatedElsewhere(const SceneObject& vehicle) const;
  void stayOut(int vehicleViewId);
  void takeTheWheel(const Ref<VehicleBehaviour>& car, const Ref<HelicopterBehaviour>& helicopter,
                    NetworkView& vehicleView);
  void occupy(const Ref<VehicleBehaviour>& car, const Ref<HelicopterBehaviour>& helicopter);
  void stowBody(int vehicleViewId);
  void showRider(bool shown);
  void showHeldWeapon();
  void animate();
  void playMovementClip(ClipPlayer& clips);
  void playArmClip(ClipPlayer& clips);
  void setUpArmClip(ClipState& arms);

  float lookAhead_ = 0;        // metres from the eye to the look target, which sits on the line of sight
  RemoteMotion motion_;        // a remote copy's places, played back smoothly
  bool motionInWorld_ = true;  // the frame of those places: the world, or the deck ridden
};

}  // namespace kelvard
