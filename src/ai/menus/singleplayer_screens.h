#pragma once

#include <optional>

#include "core/services/singleton.h"
#include "platform/physics/physics.h"
#include "platform/scene/objects.h"
#include "platform/ui/text.h"

// The small pieces of an offline match's screens: where the player comes in, what the player looks at, the end
// panel and the pause menu.

namespace kelvard {

/// A place where the player comes into an offline match: the first of the current zone makes the player.
class SingleplayerPlayerSpawn final : public Component {
 public:
  Template humanPlayerPrefab;
  Template zombiePlayerPrefab;  // for the enemy type "ImZombie"

  static void describe(Type<SingleplayerPlayerSpawn>& type);

 private:
  void onFirstFrame() override;
  bool isFirstOfZone(int zone) const;
};

/// What the player looks at: a prompt, and E to act on it (buy stations, objects to pick up).
class SingleplayerInteractor final : public Component {
 public:
  static inline Static<Ref<SingleplayerInteractor>> Instance;
  Ref<Text> interactionText;
  float interactionDistance = 20;  // metres

  static void describe(Type<SingleplayerInteractor>& type);
  /// Acts as E on what the player looks at.
  void Interact();

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;

  /// Shows the prompt for what the player looks at; true when E or a tap acts on it.
  bool prompt(const char* text);
  void showPrompt(bool shown);
  std::optional<Hit> lookedAt() const;
  // Each shows its prompt and acts on E; false when there is nothing to offer.
  bool offerStation(SceneObject& looked);
  bool offerVehicleShop(SceneObject& looked);
  bool offerPickUp(SceneObject& looked);
  bool offerSeat();
  void pickUp(const Ref<SceneObject>& item);
  TimedSequence collectedPopup();
  bool pressed_ = false;
};

/// The end panel: its result icons and kill line, which the end of the match fills.
class SingleplayerWinScreen final : public Component {
 public:
  static inline Static<Ref<SingleplayerWinScreen>> Instance;
  bool multiplayerOverride = false;  // this copy belongs to a room scene
  Ref<SceneObject> winIon, looseIcon, killsText;
  Ref<Text> explination;
  Ref<SceneObject> nextButton;  // shown after a won campaign mission that has one after it
  /// The on-screen controls and the like, which have no use once the match is over.
  std::vector<Ref<SceneObject>> hiddenWhileShown;

  static void describe(Type<SingleplayerWinScreen>& type);
  /// Adds the match to the account's offline counters, once a match.
  void SubmitScore();
  /// On to the campaign's next mission, or else the mode's next map.
  void ContinueToNextMap();

 private:
  void onWake() override;
  void onEnable() override;
  bool submitted_ = false;
};

/// The offline pause menu: the match stands still while it shows.
class tabmenusp final : public Component {
 public:
  static inline Static<Ref<tabmenusp>> Instance;

  static void describe(Type<tabmenusp>& type);
  void Show();
  void Continue();
  void DisConn();
  TimedSequence _IngameDisconnect();

 private:
  void onWake() override;
  void onFrame() override;

  int64_t shownAt_ = -1;  // the frame it last opened
};

}  // namespace kelvard
