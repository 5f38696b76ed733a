#pragma once

#include <string>

#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The main menu's window that greets the player who chose how to play, with name, rank and experience.
class WelcomeWindowBehaviour final : public Component {
 public:
  static inline Static<Ref<WelcomeWindowBehaviour>> instance;

  Ref<Text> Welcome, Username;
  Ref<Slider> experience;
  Ref<Text> exp, Level, Statistics;
  Ref<Image> Rank;
  /// What `SetUserInfo` shows; its own object when left empty.
  Ref<SceneObject> window;
  /// Shown to a player who logged in, and hidden for a guest.
  Ref<SceneObject> LogOut;

  /// Shows the window with this player's figures.
  void SetUserInfo(std::string username, float experience, int level);

  static void describe(Type<WelcomeWindowBehaviour>& type);

 private:
  void onWake() override { instance = this; }
};

}  // namespace kelvard
