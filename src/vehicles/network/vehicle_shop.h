#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/objects.h"

namespace kelvard {

class BuyVehicleButton;

/// The tag of the part of a vehicle shop that the player looks at to open it.
inline constexpr std::string_view kVehicleShopTag = "BuyVehicleObject";

/// A vehicle shop of a map: its panel, and the spots where a bought vehicle is delivered, tried in order. A map may
/// have several; the one that the player opened is the one that is shown.
class BuyVehicleMenu final : public Component {
 public:
  /// What this player has had delivered and still stands: one of each kind at a time.
  static inline Static<std::vector<std::pair<std::string, Ref<SceneObject>>>> delivered;

  Ref<SceneObject> buyMenu;
  Asset<AudioClip> m_buySound;
  std::vector<Ref<SceneObject>> SpawnPoints;

  static void describe(Type<BuyVehicleMenu>& type);

  bool isShown() const { return buyMenu && buyMenu->isActive(); }
  void ShowMenu();
  void HideMenu();
  static bool anyShown();
  /// Closes whichever shops of the scene are open, and says whether there was one.
  static bool HideShown();
  /// Puts the row's vehicle on the first free spot.
  void BuyVehicle(BuyVehicleButton& button);

 private:
  /// Offline the Tab key closes it; in a room the match interface does, with the other shops. It does so after the
  /// frame's steps, so that the match's own answer to Tab, the pause, still sees the shop open and stays away.
  void afterFrame() override;
  bool isTaken(const SceneObject& spot) const;
};

/// One vehicle in a shop: bought once with experience and kept on this device, then delivered as often as wanted.
class BuyVehicleButton final : public Component {
 public:
  Template vehicleTemplate;
  Ref<SceneObject> lockObj;
  Ref<SceneObject> buyButton;
  int requiredLevel = 1;
  int vehiclePrice = 100;  // experience
  int vehicleID = 1;
  bool vehicleOwned = false;
  std::string vehicleCode;  // its ownership key

  static void describe(Type<BuyVehicleButton>& type);

  /// The purchase.
  void BuyVehicle();
  /// The row's own click: deliver, or say what is missing.
  void Deliver();
  void GetVehicleOwned();
  void SetVehicleOwned();
  /// Shows the lock or the price, as the player's level and purchases have it.
  void refresh();

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onPhysicsStep() override { refresh(); }
};

}  // namespace kelvard
