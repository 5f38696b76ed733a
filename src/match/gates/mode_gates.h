#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/objects.h"
#include "platform/ui/theme.h"

// Switches that let one scene serve every mode: each decides whether its object is on, or its button usable.

namespace kelvard {

/// On or off by the game mode: the room's, or the offline match's. In a "Zombies" room it follows the local side every
/// frame, and an object named "Weapon" (the weapon button) stays on but goes dead and blank for a zombie.
class SceneObjectModeBasedEnabler final : public Component {
 public:
  bool activeInImZombieModeSP = false, activeInHumansVsZombiesMP = false;
  bool activeInWaveZombiesMP = false, activeInTDM = false, activeInDM = false, activeInGunGame = false;
  bool activeInYouVsZombie = false, activeInYouVsSoldier = false, activeInPropHunt = false, activeInFindObject = false;
  bool activeSpFind = false, activeSpKill = false, activeSpTime = false, activeSpWave = false;
  bool activeInSingleplayerClearArea = true, activeInClearArea = true;

  static void describe(Type<SceneObjectModeBasedEnabler>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void followSideAmongZombies();
};

/// Off in the listed modes.
class DisableInGameModes final : public Component {
 public:
  std::vector<std::string> gameModes;

  static void describe(Type<DisableInGameModes>& type);

 private:
  void onFirstFrame() override;
};

/// Off outside a room.
class DisableIfNotMP final : public Component {
 private:
  void onFirstFrame() override;
};

/// Off in a room.
class DisableIfNotSP final : public Component {
 private:
  void onFirstFrame() override;
};

/// On only in a room of "TDM", "DM" or "YouVsBots".
class DisableIfNotTDMOrDM final : public Component {
 private:
  void onFirstFrame() override;
};

/// In a "TDM" room, the button beside it works only once the local player has spawned.
class UninteractableWhenNotOnTeamInTDM final : public Component {
 private:
  void onEnable() override;
};

/// On a found prop's remains: after a while they go, and their player comes back as a seeker unless that prop was the
/// last one.
class PropRagdoll final : public Component {
 public:
  float lifeTime = 4;  // seconds
  bool isMe = false;   // the remains of the local player's prop

  static void describe(Type<PropRagdoll>& type);

 private:
  void onFirstFrame() override;
  void onDestroy() override;
  TimedSequence expire();
};

/// Switches its object off a while after it is switched on.
class DisableAfterXSeconds final : public Component {
 public:
  int lifeTime = 2;  // seconds

  static void describe(Type<DisableAfterXSeconds>& type);

 private:
  void onEnable() override;
  TimedSequence switchOff();
};

}  // namespace kelvard

namespace kelvard {

/// A side's spawn barrier: its own side walks through it, and it glows where a shot strikes it.
class SpawnProtection final : public Component {
 public:
  std::string Team;  // the side that passes
  Asset<AudioClip> HitClip;
  ThemeColor ProtectionColor{kRed};

  static void describe(Type<SpawnProtection>& type);
  /// A bullet struck it.
  void GetHit();

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void paint();

  float alpha_ = 0;
};

}  // namespace kelvard
