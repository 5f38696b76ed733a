#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace kelvard {

/// One car of the garage: its identity (`PlayerName`, also the name of its race template), the starting wallet, and
/// three part carousels (head, body, legs: the slots are named as a figure's), each showing one of the parts under
/// its parent. The first part of a slot is free, the others cost the slot's price. Its part panel shows only in
/// "02_CharacterSelection"; in the garage it still restores the car's parts and serves as the wallet readout.
class r_MenuCostume final : public Component {
 public:
  Ref<Button> buyHead, buyBody, buyLegs;
  Ref<Text> txtHead, txtBody, txtLegs;
  /// Optional: the label between a slot's arrows, showing the part on the car and its place in the slot.
  Ref<Text> valueHead, valueBody, valueLegs;
  Ref<Button> ChangeHeadRight, ChangeHeadLeft, ChangeBodyRight, ChangeBodyLeft, ChangeLegsRight, ChangeLegsLeft;
  std::vector<Ref<SceneObject>> HeadParts, BodyParts, LegParts;
  Ref<SceneObject> HeadParent, BodyParent, LegsParent;
  int HeadIndex = 0, BodyIndex = 0, LegIndex = 0;
  std::string PlayerName = "Default";
  Ref<SceneObject> Canvas;
  Ref<Text> txtRewardAmount;
  int HeadPrices = 0, BodyPrices = 0, LegPrices = 0;
  Ref<SceneObject> popupBuy;
  Ref<Text> txtPopupBuy;
  int m_DefaultCash = 100;

  void SetCash();
  int GetCash() const;
  void LoadSelected();
  void ChangeHead(bool right) { step(0, right); }
  void ChangeBody(bool right) { step(1, right); }
  void ChangeLegs(bool right) { step(2, right); }
  void PurchaseItem(bool head, bool body, bool legs);
  void CheckUnlocked(bool head, bool body, bool legs);
  void SaveSelected(bool head, bool body, bool legs);
  void TriggerPopupText(const std::string& text);
  void DisableUI(bool enabled);
  std::vector<Ref<SceneObject>> GetParts(bool head, bool body, bool legs) const;

  static void describe(Type<r_MenuCostume>& type);

 private:
  struct Slot {
    std::vector<Ref<SceneObject>>& parts;
    int& index;
    int price;
    Ref<Button> buy;
    Ref<Text> priceLine;
    Ref<Text> value;
    const char* key;
  };

  void onWake() override;
  void onFirstFrame() override;

  Slot slot(int which);
  static int firstFlagged(bool head, bool body, bool legs) { return head ? 0 : body ? 1 : legs ? 2 : -1; }
  void step(int which, bool right);
  void checkSlot(int which);
  void showValue(int which);
  void saveSlot(int which);
  void purchaseSlot(int which);
  TimedSequence popup(std::string text);
};

}  // namespace kelvard
