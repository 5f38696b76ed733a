#pragma once

#include <string>

#include "platform/content/model.h"
#include "platform/scene/objects.h"
#include "platform/ui/gui.h"

namespace kelvard {

/// The name tag over another player's body, with a health bar.
class DrawPlayerName final : public Component {
 public:
  Ref<SceneObject> positionDisplay;  // where the tag hangs; the own object when unset
  Asset<Texture> hpLine;
  std::string playerName;
  GuiStyle hpStyle;  // the name's text, in the middle of its box

  static void describe(Type<DrawPlayerName>& type);

 private:
  void onWake() override;
  void onFrame() override;
  void onGui() override;

  Ref<class PlayerDamage> pd;
};

/// Marks the object that carries a body's name plate; `DrawPlayerName` beside it draws the plate.
class NameplateBehaviour final : public Component {};

}  // namespace kelvard
