#pragma once

#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"
#include "player/loadout/weapon.h"

namespace kelvard {

/// The rank that the slot beside it needs; none in offline scenes.
class LevelRequirement final : public Component {
 public:
  int Level = 0;

  static void describe(Type<LevelRequirement>& type) { type.field("Level", &LevelRequirement::Level); }

 private:
  void onWake() override;
};

/// A weapon of the loadout screen: a tap puts it in the loadout or takes it out; a weapon that is not owned yet is
/// bought with experience first, and one above the player's rank stays locked.
class WeaponSlot final : public Component, public PointerListener {
 public:
  bool unlockedByDefault = false;
  Ref<SceneObject> expBuyButton;
  int expCost = 100;
  Ref<Text> priceExp;
  Ref<Text> weaponPriceText;
  int weaponPrice = 0;  // money in a match
  Sprite selected, unselected, locked;
  /// Where there is no sprite, the slot's image takes these colours.
  ThemeColor selectedColor, unselectedColor, lockedColor;
  Ref<Image> Ico, selectedImg;
  Ref<SceneObject> Lock;
  int WeaponId = 0;
  bool IsSelected = false;
  bool isBrought = false;

  Weapon& weapon() const;
  void Click(const PointerEvent& event);
  void BuyWithExp();

  static void describe(Type<WeaponSlot>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onPointerClick(const PointerEvent& event) override { Click(event); }

  bool hasWeapon() const;
  void select();
  void deselect();
  void show(const Sprite& sprite, const ThemeColor& color) const;
};

/// A weapon button that keeps the loadout at four entries: in the lobby it makes its weapon the only one, elsewhere
/// it adds the weapon, bought in a match that keeps money.
class CharacterSlot final : public Component, public PointerListener {
 public:
  Ref<Text> weaponPriceText;
  int weaponPrice = 0;
  Sprite selected, unselected, locked;
  ThemeColor selectedColor, unselectedColor, lockedColor;
  Ref<Image> Ico;
  Ref<SceneObject> Lock;
  bool IsSelected = false;
  int CharacterId = 0;

  Weapon& weapon() const;
  void Click(const PointerEvent& event);

  static void describe(Type<CharacterSlot>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void onPointerClick(const PointerEvent& event) override { Click(event); }

  bool hasWeapon() const;
  void select();
  void deselect();
};

}  // namespace kelvard
