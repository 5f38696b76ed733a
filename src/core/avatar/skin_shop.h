#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"

namespace kelvard {

/// The skin shop: every skin of every character of both teams is a button, bought with experience. The first skin of
/// each team is free. Choosing a skin also chooses its character for that team.
class CharacterSlotManager final : public Component {
 public:
  Ref<SceneObject> team1_content, team2_content;
  /// One button: its first text is the label, child 0 the icon and child 2 the "selected" marker.
  Template team_template;
  Ref<SceneObject> loadingPan;

  void refresh();
  float CompareExperience(float value) const;

  static void describe(Type<CharacterSlotManager>& type);

 private:
  struct Item {
    int team = 1;
    std::string character;
    int skin = 0;
    int price = 0;
    Sprite icon;
  };

  void onEnable() override { refresh(); }
  TimedSequence build();
  std::vector<Item> itemsOf(int team) const;
  void addButton(const Item& item, bool free);
  void selectOrBuy(const Item& item, bool free);
};

/// The preference keys of the chosen characters and skins; stored under the game's prefix.
namespace character_keys {
std::string selected(int team);  // "Player1" or "Player2"
std::string skin(const std::string& character);
std::string bought(const std::string& character, int skin);
}  // namespace character_keys

}  // namespace kelvard
