#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"

namespace kelvard {

/// What both character shops share: a list of buttons for each team, built from the character templates over a few
/// frames whenever the shop is switched on, after every click and on `refresh`.
class CharacterShop : public Component {
 public:
  Ref<SceneObject> team1_content, team2_content;
  /// One button: its first text is the label, child 0 the icon and child 2 the "selected" marker.
  Template team_template;
  Ref<SceneObject> loadingPan;

  void refresh();
  float CompareExperience(float value) const;

  template <class T>
  static void describeShop(Type<T>& type) {
    type.field("team1_content", &T::team1_content)
        .field("team2_content", &T::team2_content)
        .field("team_template", &T::team_template)
        .field("loadingPan", &T::loadingPan);
    type.method("refresh", &T::refresh);
  }

 protected:
  struct Item {
    int team = 1;
    std::string character;
    int skin = 0;
    int price = 0;
    Sprite icon;
    bool free = false;
  };
  struct Look {
    std::string label;
    bool marked = false;
  };

  virtual std::vector<Item> itemsOf(int team) const = 0;
  virtual Look lookOf(const Item& item) const = 0;
  virtual void selectOrBuy(const Item& item) = 0;
  /// The popup for a price that the experience does not reach.
  std::string shortfall(float price) const;

 private:
  void onEnable() override { refresh(); }
  TimedSequence build();
  void addButton(const Item& item);
};

/// The skin shop: every skin of every character of both teams is a button, bought with experience. The first skin of
/// each team is free. Choosing a skin also chooses its character for that team.
class CharacterSlotManager final : public CharacterShop {
 public:
  static void describe(Type<CharacterSlotManager>& type) { describeShop(type); }

 private:
  std::vector<Item> itemsOf(int team) const override;
  Look lookOf(const Item& item) const override;
  void selectOrBuy(const Item& item) override;
  bool owns(const Item& item) const;
};

/// The character shop: every character of both teams is one button, bought with experience; its price is the
/// character's `PlayerConfig`, or its skins' where it has none.
class CharacterSlotManager1 final : public CharacterShop {
 public:
  static void describe(Type<CharacterSlotManager1>& type) { describeShop(type); }

 private:
  std::vector<Item> itemsOf(int team) const override;
  Look lookOf(const Item& item) const override;
  void selectOrBuy(const Item& item) override;
  bool owns(const Item& item) const;
  /// The selected character of the team, the team's first soldier when none is stored.
  static std::string selectedOf(int team);
};

/// The preference keys of the chosen characters and skins; stored under the game's prefix.
namespace character_keys {
std::string selected(int team);  // "Player1" or "Player2"
std::string skin(const std::string& character);
std::string bought(const std::string& character, int skin);
std::string boughtCharacter(int team, const std::string& character);  // "Char1: " or "Char2: " and the name
}  // namespace character_keys

}  // namespace kelvard
