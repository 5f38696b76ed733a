#pragma once

#include <optional>
#include <vector>

#include "platform/content/model.h"
#include "platform/net/network_component.h"
#include "platform/scene/objects.h"

namespace kelvard {

class Collider;
class RoomMultiplayerMenu;

/// The health of a player body. Damage is asked for on the client that caused it, filtered there for team-mates, and
/// sent to every client; each lowers its copy's health, and the first drop to zero is the death. The owner counts the
/// death and removes the body; the client whose player caused it credits the kill.
class PlayerDamage final : public NetworkComponent {
 public:
  /// A body part and what a hit on it adds.
  struct HitBoxes {
    Ref<Collider> box;
    float damage = 0;

    static void describe(Type<HitBoxes>& type);
  };

  /// The local player's.
  static inline Static<Ref<PlayerDamage>> instance;

  float hp = 100;
  float currentHp = 100;
  Template ragdoll;
  Asset<Texture> bloodyScreen, hitMarkTexture;
  std::vector<HitBoxes> hitBoxes;
  float regenAfterSecondsIfZombie = 5;
  float fadeValue = 0;         // hit marker on a body that this client hurt
  float fadeValueB = 0;        // blood over the owner's screen
  float fadeValueC = 0;        // hit marker of the local player's own hits
  bool disableDamage = false;  // a team-mate: requests from here are dropped
  bool weKilled = false;
  double lastTimeTookDmg = 0;  // local seconds of the last hit in a zombie room; 0 while no heal is pending

  static void describe(Type<PlayerDamage>& type);

  void TotalDamage(float damage);
  void TotalDamage(float damage, const NetworkPlayer& damager);
  void TotalDamageWithoutRagdoll(float damage);
  void TotalDamageWithoutRagdoll(float damage, const NetworkPlayer& damager);
  void ICEDoDamage(float damage);
  void ApplyFallDamage(float damage);
  void SwapTeams();
  TimedSequence DestroyPlayer(float delay);

 private:
  /// The local player hides as a prop.
  bool isProp() const;
  void onWake() override;
  void onFrame() override;
  void onGui() override;
  void onDestroy() override;

  void DoDamage(float damage, NetworkPlayer player);
  void DoDamageWithoutRagdoll(float damage);
  void DoDamageWithoutRagdollBy(float damage, NetworkPlayer player);
  void AiDoDamage(float damage);
  void Heal() { currentHp = 100; }
  void DoSwapTeams();

  /// Zombies left among themselves may hurt each other until the round's last minutes are up.
  bool zombiesMayClawEachOther() const;
  /// In a zombie room every hit starts the wait anew; a zombie that stays unhurt that long is healed.
  void restartZombieRegeneration();
  void regenerateUnhurtZombie();
  /// Lowers the health; true on the first drop to zero.
  bool takeDamage(float damage);
  Ref<SceneObject> dropRagdoll(bool visible);
  void countOwnDeath(Ref<SceneObject> ragdoll);
  void creditKill();
  TimedSequence shakeCamera();
  void showHealth() const;

  Quat camDefaultRotation;
  std::optional<Quat> camRot;
  Ref<RoomMultiplayerMenu> rmm;
  Ref<SceneObject> networkObject;
};

/// A body part of a remote body: adds its value to a hit and passes the sum on.
class HitBox final : public Component {
 public:
  float maxDamage = 0;
  Ref<PlayerDamage> playerDamage;

  static void describe(Type<HitBox>& type);
  void ApplyDamage(float damage);
};

}  // namespace kelvard
