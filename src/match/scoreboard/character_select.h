#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

class GameResources;
class MenuButton;

/// The button that plays as the character chosen in a panel of the team picker. Before the player is in the match
/// it joins the panel's side at once; afterwards the choice counts from the next spawn. Its `Lock` covers it while
/// the account's rank is below `LevelRequirement`.
class CharacterSelect final : public Component {
 public:
  Ref<SceneObject> Lock;
  int LevelRequirement = 0;
  Ref<GameResources> Gr;

  static void describe(Type<CharacterSelect>& type);

  void Select();

 private:
  void onWake() override;
  void onEnable() override;
  /// The join button that this one clicks, or none.
  Ref<MenuButton> joinButton(bool spawned, bool zombies) const;
};

}  // namespace kelvard
