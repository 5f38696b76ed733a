#pragma once

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace kelvard {

class r_MenuCostume;

/// The purchase record of one car or part: owned for good once bought, or free at price 0.
class r_StoreItem final : public Component {
 public:
  std::string ItemName = "Default";
  int ItemPrice = 0;  // experience

  void CustomAwake(int itemPrice);
  std::string GetKey(const std::string& playerName) const;
  bool IsUnlocked(const std::string& playerName) const;
  /// Spends the price from the wallet and marks the item owned; false when `currentCash` is short of it.
  bool Purchase(int currentCash, const std::string& playerName);

  static void describe(Type<r_StoreItem>& type);
};

/// The garage's one-line alert.
class ShopAlert final : public Component {
 public:
  static inline Static<Ref<ShopAlert>> instance;
  Ref<Animator> animator;
  Ref<Text> txt;

  static void Alert(const std::string& msg);

  static void describe(Type<ShopAlert>& type);

 private:
  void onWake() override;
  TimedSequence hideLater();
};

/// The garage's car carousel: the first car is free, every other costs `HeadPrices`; an owned car that is shown
/// becomes the selected one, the car that races.
class r_Character final : public Component {
 public:
  static inline Static<Ref<r_Character>> instance;

  Ref<Text> txtHead;
  Ref<Button> buyHead;
  Ref<Button> ChangeHeadRight, ChangeHeadLeft;
  std::vector<Ref<SceneObject>> HeadParts;
  Ref<SceneObject> HeadParent;
  int HeadIndex = 0;
  int HeadPrices = 2000;
  Ref<SceneObject> popupBuy;
  Ref<Text> txtPopupBuy;
  Ref<Text> txtRewardAmount;

  void ChangeHead(bool right);
  void PurchaseItem();
  void PlayButton();
  int GetCash() const;
  void SetCash();
  void LoadSelected();
  void CheckUnlocked();
  void SaveSelected();
  void TriggerPopupText(const std::string& text);

  Ref<SceneObject> shownCar() const;
  Ref<r_MenuCostume> shownCostume() const;

  static void describe(Type<r_Character>& type);

 private:
  void onWake() override;
  void onFirstFrame() override { LoadSelected(); }
  TimedSequence popup(std::string text);
};

/// Every wallet readout of the garage, after a purchase.
void refreshWalletReadouts();

}  // namespace kelvard
