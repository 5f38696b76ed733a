#pragma once

#include <string>

#include "platform/scene/timed_sequence.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The main menu's record of the player: name, rank, experience and the statistics of online and offline play. It
/// starts the menu's services when it first shows and after every scene load.
class WelcomeBehaviour final : public Component {
 public:
  static inline Static<Ref<WelcomeBehaviour>> instance;

  Ref<Text> Welcome, Username;
  Ref<Slider> experience;
  Ref<Text> Level, Statistics;
  Ref<Image> Rank;
  /// Kept for layouts that show the bots killed offline; nothing writes it.
  Ref<Text> spBotKills;
  Ref<Text> kills, deaths, experiance, gamesPlayed, zombieKills, soldierKills, gamesLost, gamesWon, spLose, spWin,
      spPlayed, totalDeathSp;

  /// Shows this player, then the statistics once the ranking service has answered or failed.
  void SetUserInfo(std::string username, float experience, int level);

  static void describe(Type<WelcomeBehaviour>& type);

 private:
  void onWake() override;
  void onFirstFrame() override { startServices(); }
  void onEnable() override;
  void afterFrame() override;
  void startServices();
  TimedSequence showStatistics();
};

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
