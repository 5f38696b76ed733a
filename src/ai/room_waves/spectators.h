#pragma once

#include <vector>

#include "platform/scene/objects.h"

// Who is alive in a room with enemies, and what a dead player of the wave mode watches until the next spawn.
//
// A manager is dormant from its creation until it is first switched off (the local player's spawn does that); from then
// on it is armed, and switching it on makes it spectate: it shows the view of its first living entry, and hands over to
// the other manager when its own list runs dry.

namespace kelvard {

/// What the two managers share: the list, the spectated entry and the hand-over.
class RoomSpectator : public Component {
 public:
  Ref<SceneObject> HUD;  // the spectator overlay; none for a manager made on demand
  /// The on-screen controls, hidden under the overlay: a player without a body has nothing to steer.
  Ref<SceneObject> touchControls;
  Ref<SceneObject> curCam;  // the view now shown
  int curPlayer = 0;        // the spectated entry of `players`
  std::vector<Ref<SceneObject>> players;
  bool isAwake = true;     // dormant: not switched off since it was made
  bool switching = false;  // `Switch` is choosing the next entry

  /// Shows the next living entry, wrapping to the first.
  void Switch();
  /// Removes both managers with their overlays, at either result of the wave mode.
  static void endBoth();

 protected:
  template <class Self>
  static void describeShared(Type<Self>& type);

  /// The camera that a spectator looks through: the `SpectatorView` child of a body or an enemy.
  static Ref<SceneObject> viewOf(const SceneObject& entry);
  virtual void handOver() = 0;
  /// The other manager has someone to show, so that a hand-over is not bounced straight back.
  virtual bool otherHasEntries() const = 0;
  /// No human is left: the room has lost.
  virtual bool humansGone() const = 0;

 private:
  void onEnable() override;
  void onDisable() override;
  void onFrame() override;
  void onDestroy() override;

  void show(int index);
  void hideView();
  void showOverlay(bool shown);
  void reportDefeat();
};

/// The room's living human players, on every client: the enemies choose their targets from it, the wave HUD counts it,
/// and an empty list ends the wave mode as lost. Spectating, it shows the view of a living team-mate.
class WaveHumanSpectatorManager final : public RoomSpectator {
 public:
  static inline Static<Ref<WaveHumanSpectatorManager>> _instance;

  /// The registry of the running room match, made on the director's object on first use; none once the match is
  /// decided or without a director.
  static Ref<WaveHumanSpectatorManager> instance();

  static void describe(Type<WaveHumanSpectatorManager>& type);
  void PlayerSpawned(Ref<SceneObject> player);
  void PlayerDied(Ref<SceneObject> g);
  void SwitchToZombie();

 private:
  void onWake() override;
  void handOver() override { SwitchToZombie(); }
  bool otherHasEntries() const override;
  bool humansGone() const override { return players.empty(); }
};

/// The room's living enemies as "AiSpawned" announced them, in every enemy mode. In the wave mode, once no human is
/// left, it shows the view of an enemy until the defeat arrives.
class WaveZombieSpectatorManager final : public RoomSpectator {
 public:
  static inline Static<Ref<WaveZombieSpectatorManager>> _instance;

  /// Made on the director's object on first use, until the match is decided.
  static Ref<WaveZombieSpectatorManager> instance();

  static void describe(Type<WaveZombieSpectatorManager>& type);
  /// The object of the view with this id; an id that no object has any more adds nothing.
  void ZombieSpawned(int viewId);
  void ZombieDied(Ref<SceneObject> g);
  void SwitchToHuman();

 private:
  void onWake() override;
  void handOver() override { SwitchToHuman(); }
  bool otherHasEntries() const override;
  bool humansGone() const override;
};

}  // namespace kelvard
